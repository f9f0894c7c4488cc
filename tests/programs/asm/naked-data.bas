' configs: gcc-linux gcc-linux-x86_64 gcc-linux-O2 gcc-linux-x86_64-O2
' (the x86 backend measures the function's .size in the section its body
' ends in, and the x86-64 and llvm backends under -g leave line records
' there)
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
