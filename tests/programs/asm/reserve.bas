' A name reserved for inline assembly stays assembler text, even where the
' program has a variable of that name.
#pragma reserve (asm) zqfive
dim zqfive as long = 1
dim n as long
asm
    .set zqfive, 5
    mov dword ptr [n], zqfive
end asm
print n, zqfive
