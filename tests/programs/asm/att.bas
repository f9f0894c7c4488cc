' configs: gcc-linux gcc-linux-x86_64 gcc-linux-O2 gcc-linux-x86_64-O2
' (a GNU C asm body in AT&T syntax is the C backend's: -asm att is error 84
' for the gas backends, and llc reads no GNU C operand lists)
' In AT&T syntax the source writes the whole GNU asm body, operands included.
dim shared g as long = 5
sub s()
    dim x as long = 3
    asm "addl %1, %0" : "+r" (x) : "m" (g)
    print x
end sub
s
