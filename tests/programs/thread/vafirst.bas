' configs: gas-linux gas-linux-sse gas-linux-vec llvm-linux llvm-linux-O2
' (VA_FIRST walks arguments passed on the stack: the C backend refuses it,
' error 286, and on x86_64 the first variadic arguments come in registers)
' VA_FIRST: the address of the first variadic argument on the stack
function total cdecl(byval count as long, ...) as long
    dim p as long ptr = va_first()
    dim sum as long
    for i as long = 0 to count - 1
        sum += p[i]
    next
    return sum
end function
print total(3, 5, 6, 7)
