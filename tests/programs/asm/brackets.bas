' How a local is written inside brackets: alone, with blanks, with a
' displacement after it.
sub fill()
    dim a(3) as long
    dim x as long = 5
    dim y as long
    asm
        mov eax, [ x ]
        mov dword ptr [a+4], eax
        add dword ptr [a + 8], 7
        mov dword ptr [a-0+12], 3
        mov eax, dword ptr [a+8]
        add eax, [x]
        mov [y], eax
    end asm
    print a(0), a(1), a(2), a(3), y
end sub
fill
