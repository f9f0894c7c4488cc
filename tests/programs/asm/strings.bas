' configs: gcc-linux gcc-linux-x86_64 gas-linux gas-linux-sse gas-linux-vec gas64-linux-x86_64 gcc-linux-O2 gcc-linux-x86_64-O2
' (llc's Intel-syntax assembler reads the difference of two local labels as
' a memory operand, not as a number)
' A string in asm text reaches the assembler as written: its backslash
' escapes are the assembler's. The escapes of an escaped literal are the
' characters they stand for, and those of a wide literal give the bytes of
' their UTF-8 form. Each string prints the bytes it took.
dim n as long
#macro measure(text)
asm
    .pushsection .rodata
1:
    .ascii text
2:
    .popsection
    mov dword ptr [n], 2b - 1b
end asm
print n;
#endmacro
measure("hi\0")
measure("\101\102\n")
measure(!"a\tb\\\"")
measure(!"\65\66\&h43" "x\\y")
measure(!"A\u00e9")
measure(!"\u4e2d\\")
print
