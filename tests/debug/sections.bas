' An asm block that puts data into another section: the debugger stops on
' its lines and the lines after it, in the code
sub measure()
    dim k as long
    asm
        .pushsection .rodata
    2:
        .ascii "hello"
    3:
        .popsection
        .set hellolen, 3b - 2b
        mov dword ptr [k], offset hellolen
    end asm
    k += 1
    print k
end sub
measure()
