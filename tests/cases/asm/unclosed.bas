' An asm block that END SUB meets before END ASM: the SUB is still closed,
' so the lines after it are parsed as usual.
sub s()
    asm
        nop
end sub
dim x as integer = "text"
