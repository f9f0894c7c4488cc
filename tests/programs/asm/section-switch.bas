' configs: gcc-linux gcc-linux-x86_64 gcc-linux-O2 gcc-linux-x86_64-O2 gas-linux gas-linux-sse gas-linux-vec gas64-linux-x86_64
' (llc's Intel-syntax assembler reads the difference of two local labels as
' a memory operand, not as a number)
' An asm block may switch sections with every directive the assembler has
' for it; the code around the block and the records of its lines stay in
' the code section, and what the block writes after going back to the code
' section runs where it stands: in the main code, a loop, a SUB, a method.
dim as long n, m
asm
    .section .rodata
1:
    .ascii "hello"
2:
    .previous
    mov dword ptr [n], 2b - 1b
end asm
print n
asm
    .data
1:
    .long 1, 2, 3
2:
    .bss
3:
    .skip 8
4:
    .text
    mov dword ptr [n], 2b - 1b
    mov dword ptr [m], 4b - 3b
end asm
print n; m
' a section named with its flags; .previous twice goes back to it
asm
    .section .data.more, "aw", @progbits
1:
    .byte 1
    .previous
    mov dword ptr [n], 7
    .previous
    .byte 2, 3
2:
    .previous
    mov dword ptr [m], 2b - 1b
end asm
print n; m
' .section inside .pushsection: .popsection goes back to the code; several
' statements on one line
asm
    .pushsection .rodata
    .section .data
1:  .long 5; .long 6; 2:
    .popsection
    mov dword ptr [n], 2b - 1b
end asm
print n
m = 0
for i as long = 1 to 3
    asm
        .data
    1:
        .long 0
        .text
        inc dword ptr [m]
    end asm
next
print m
sub inside()
    dim as long k
    asm
        .section .rodata
    1:
        .ascii "abc"
    2:
        .text
        mov dword ptr [k], 2b - 1b
    end asm
    print k
end sub
inside
type holder
    as long v
    declare sub fill()
end type
sub holder.fill()
    dim as long k
    asm
        .pushsection .data
    1:
        .short 1, 2
    2:
        .text
        mov dword ptr [k], 2b - 1b
        .popsection
        add dword ptr [k], 10
    end asm
    v = k
end sub
dim as holder h
h.fill
print h.v
