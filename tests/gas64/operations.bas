' The 64-bit backend's operations take memory and immediate operands where
' the instruction does and keep their values in registers: a sum of two
' locals, an increment, a product in place, a test against zero, a LONG
' counter compared at its own width, a division by a constant.
sub ops()
    dim as integer a = 3, b = 5, c
    dim as long i, n = 10
    c = a + b
    c = a + 1
    a *= b
    if c <> 0 then b -= 1
    for i = 1 to n
        c = c + i
    next
    c = a \ 10
    print a; b; c
end sub
ops
