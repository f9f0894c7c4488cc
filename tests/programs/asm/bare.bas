' configs: gcc-linux gcc-linux-x86_64 llvm-linux llvm-linux-x86_64
' A local named without brackets is the same memory operand.
sub fill()
    dim x as long = 5
    dim y as long
    asm
        mov eax, x
        add eax, 4
        mov y, eax
        add dword ptr y, 1
    end asm
    print x, y
end sub
fill
