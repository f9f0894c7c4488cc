' With debug information, an asm block that puts data into another section
' builds: the records of its lines point into the code section.
dim n as long
asm
    .pushsection .rodata
2:
    .ascii "hello"
3:
    .popsection
    .set hellolen, 3b - 2b
    mov dword ptr [n], offset hellolen
end asm
print n
sub more()
    dim k as long
    asm
        .pushsection .data
    4:
        .long 1, 2, 3
    5:
        .popsection
        .set morelen, 5b - 4b
        mov dword ptr [k], offset morelen
    end asm
    print k
end sub
more
' a block that ends in another section: the code and line records after it
' stay in the code section, and the next block goes on where it ended
sub unfinished()
    dim k as long = 1
    asm
        .data
    6:
        .long 1
    end asm
    k += 1
    asm
        .long 2
    7:
        .text
        .set unfinishedlen, 7b - 6b
        add dword ptr [k], offset unfinishedlen
    end asm
    print k
end sub
unfinished
' a NAKED function whose body ends with its data
function fromdata naked cdecl () as long
    asm
        mov eax, dword ptr [nakedtail]
        ret
        .data
    nakedtail:
        .long 5
    end asm
end function
print fromdata()
