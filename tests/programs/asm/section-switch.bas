' An asm block may switch sections with every directive the assembler has
' for it; the code around the block and the records of its lines stay in
' the code section, and what the block writes after going back to the code
' section runs where it stands: in the main code, a loop, a SUB, a method.
' (Sizes are measured through .set, whose label differences llc's Intel
' syntax reads as well; it reads "1b" as a binary number, so labels start
' at 2.)
dim as long n, m
asm
    .section .rodata
2:
    .ascii "hello"
3:
    .previous
    .set hellolen, 3b - 2b
    mov dword ptr [n], offset hellolen
end asm
print n
asm
    .data
2:
    .long 1, 2, 3
3:
    .bss
4:
    .skip 8
5:
    .text
    .set datalen, 3b - 2b
    .set bsslen, 5b - 4b
    mov dword ptr [n], offset datalen
    mov dword ptr [m], offset bsslen
end asm
print n; m
' a section named with its flags; .previous twice goes back to it
asm
    .section .data.more, "aw", @progbits
2:
    .byte 1
    .previous
    mov dword ptr [n], 7
    .previous
    .byte 2, 3
3:
    .previous
    .set morelen, 3b - 2b
    mov dword ptr [m], offset morelen
end asm
print n; m
' .section inside .pushsection: .popsection goes back to the code; several
' statements on one line
asm
    .pushsection .rodata
    .section .data
2:  .long 5; .long 6; 3:
    .popsection
    .set pushedlen, 3b - 2b
    mov dword ptr [n], offset pushedlen
end asm
print n
m = 0
for i as long = 1 to 3
    asm
        .data
    2:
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
    2:
        .ascii "abc"
    3:
        .text
        .set insidelen, 3b - 2b
        mov dword ptr [k], offset insidelen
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
    2:
        .short 1, 2
    3:
        .text
        .set filllen, 3b - 2b
        mov dword ptr [k], offset filllen
        .popsection
        add dword ptr [k], 10
    end asm
    v = k
end sub
dim as holder h
h.fill
print h.v
