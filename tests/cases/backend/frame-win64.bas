' The frame of a procedure that uses callee-saved registers, with unwind
' information: directives, prologue, register saves and restores, epilogue.
function many(byval p1 as integer, byval p2 as integer, byval p3 as integer, byval p4 as integer, _
              byval p5 as integer, byval p6 as integer, byval p7 as integer, byval p8 as integer, _
              byval p9 as integer, byval p10 as integer, byval p11 as integer, byval p12 as integer) as integer
    return p1 + p2 + p3 + p4 + p5 + p6 + p7 + p8 + p9 + p10 + p11 + p12
end function

function user(byval a as integer) as integer
    return many(a*1, a*2, a*3, a*4, a*5, a*6, a*7, a*8, a*9, a*10, a*11, a*12)
end function
print user(2)
