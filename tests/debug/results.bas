' The debugger knows what a FUNCTION returns: finish shows the value, and a
' call from the debugger gives it, with its parameters' types
function addup(byval a as long, byval b as long) as long
    dim s as long = a + b
    return s
end function
function half(byval d as single) as double
    return d / 2
end function
print addup(1, 2); half(3)
