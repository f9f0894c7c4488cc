' configs: gcc-linux gcc-linux-x86_64 gas64-linux-x86_64 llvm-linux llvm-linux-x86_64 gcc-linux-O2 gcc-linux-x86_64-O2 llvm-linux-O2 llvm-linux-x86_64-O2
' (the 32-bit backend names a local by its frame address, ebp-N, which the
' source puts in brackets itself: brackets.bas)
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
