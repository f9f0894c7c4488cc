' A NAKED function's body may end in another section, with its data after
' its code; the function is measured in the code section, and the code
' after it stays there.
function fromdata naked cdecl () as long
    asm
        mov eax, dword ptr [nakedtail]
        ret
        .data
    nakedtail:
        .long 5
    end asm
end function
function triple(byval x as long) as long
    return x * 3
end function
print fromdata(); triple(2)
