' configs: gas-linux gcc-linux gcc-linux-x86_64 gas64-linux-x86_64
' A string in asm text reaches the assembler as written: its backslash
' escapes are the assembler's. The escapes of an escaped literal are the
' characters they stand for. Each line prints the bytes the string took.
dim n as long
asm
    .pushsection .rodata
1:
    .ascii "hi\0"
2:
    .popsection
    mov dword ptr [n], 2b - 1b
end asm
print n;
asm
    .pushsection .rodata
1:
    .ascii "\101\102\n"
2:
    .popsection
    mov dword ptr [n], 2b - 1b
end asm
print n;
asm
    .pushsection .rodata
1:
    .ascii !"a\tb\\\""
2:
    .popsection
    mov dword ptr [n], 2b - 1b
end asm
print n;
asm
    .pushsection .rodata
1:
    .ascii !"\65\66\&h43", "x\\y"
2:
    .popsection
    mov dword ptr [n], 2b - 1b
end asm
print n
