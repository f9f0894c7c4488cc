' Procedures and variables named like the registers, size keywords and
' operators of the 64-bit assembler are written aliased, so that the
' assembler reads them as symbols: called, their addresses taken and
' called through, read and written.
function fs() as single
    return 1.5
end function
function rax(byval x as long) as long
    return x + 1
end function
function r12d(byval x as long) as long
    return x * 2
end function
sub xmm9(byref v as long)
    v += 10
end sub
function qword() as double
    return fs() * 4
end function
dim shared as long rip, ymm3, k1
rip = rax(4): ymm3 = r12d(rip): k1 = ymm3
xmm9 k1
dim p as function (byval as long) as long = cast(function (byval as long) as long, @rax)
print fs(); rax(1); r12d(3); qword(); rip; ymm3; k1; p(41)
