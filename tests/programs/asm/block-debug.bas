' With debug information a block's lines, empty ones and comments among
' them, become comments and line markers around the asm statements.
dim k as long = 1
asm   ' the block opens here

    nop
    ' a comment line

    mov dword ptr [k], 41  ' store
    inc dword ptr [k]
end asm
print k
