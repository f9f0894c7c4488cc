' configs: gas-linux gcc-linux gcc-linux-x86_64 gas64-linux-x86_64 llvm-linux llvm-linux-x86_64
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
