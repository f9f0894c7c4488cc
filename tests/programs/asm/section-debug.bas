' configs: gcc-linux gcc-linux-x86_64 gcc-linux-O2 gcc-linux-x86_64-O2 gas-linux gas-linux-sse gas-linux-vec gas64-linux-x86_64
' (llc's Intel-syntax assembler reads the difference of two local labels as
' a memory operand, not as a number)
' With debug information, an asm block that puts data into another section
' builds: the records of its lines point into the code section.
dim n as long
asm
    .pushsection .rodata
1:
    .ascii "hello"
2:
    .popsection
    mov dword ptr [n], 2b - 1b
end asm
print n
sub more()
    dim k as long
    asm
        .pushsection .data
    3:
        .long 1, 2, 3
    4:
        .popsection
        mov dword ptr [k], 4b - 3b
    end asm
    print k
end sub
more
