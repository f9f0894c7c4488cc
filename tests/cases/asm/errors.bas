' Errors of inline assembly; each bad token is left out and parsing goes on.
sub s()
    dim x as integer
    asm mov eax, [function]
    asm mov eax, cint(x)
    asm mov eax, cint(2.6) + sizeof(x)
    asm mov eax, sizeof(x
    asm mov eax, cint(x
    select case x
    asm nop
    asm
        nop
    end asm
    case 1
    end select
end sub
function f() as integer
    asm mov [function], 1 end
    asm mov [function], 2 :
end function
asm
    mov eax, 1
