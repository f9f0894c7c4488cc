' A '$' inside a string of the asm text stays a character of it.
dim p as zstring ptr
asm
    .pushsection .data
zqdollar:
    .asciz "$1.50 or $$2"
    .popsection
    mov dword ptr [p], offset zqdollar
end asm
print *p
