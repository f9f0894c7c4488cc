' A private procedure that assembly names, and that the program calls too,
' is kept under its name however the optimiser treats the program's calls
' (inlined, the procedure itself would have no other user)
dim shared counter as long
private sub bump cdecl()
    counter += 1
end sub
sub viaAsm naked cdecl()
    asm
        jmp bump
    end asm
end sub
bump()
viaAsm()
viaAsm()
print counter
