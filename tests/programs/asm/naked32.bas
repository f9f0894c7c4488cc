' configs: gcc-linux gas-linux gas-linux-sse gas-linux-vec llvm-linux gcc-linux-O2 llvm-linux-O2
' (32-bit x86 assembly: naked64.bas is its 64-bit twin)
' A NAKED function is its own assembly; a global is named by its assembler name.
dim shared g as long = 100
function add3 naked cdecl (byval a as long, byval b as long) as long
    asm
        mov eax, [esp+4]
        add eax, [esp+8]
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
        mov eax, dword ptr [nakeddata]
        ret
    end asm
end function
print fromdata()
