' configs: gcc-linux-x86_64 gas64-linux-x86_64 llvm-linux-x86_64 gcc-linux-x86_64-O2 llvm-linux-x86_64-O2
' (64-bit x86 assembly: naked32.bas is its 32-bit twin)
' A NAKED function is its own assembly; a global is named by its assembler name.
dim shared g as long = 100
function add3 naked cdecl (byval a as long, byval b as long) as long
    asm
        mov eax, edi
        add eax, esi
        add eax, [g]
        ret
    end asm
end function
print add3(2, 3)
' its body may put data into another section and go back to its code
function fromdata naked cdecl () as long
    asm
        .section .rodata
    nakeddata:
        .long 42
        .previous
        mov eax, dword ptr [rip + nakeddata]
        ret
    end asm
end function
print fromdata()
