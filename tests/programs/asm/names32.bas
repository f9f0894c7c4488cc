' configs: gcc-linux gas-linux gas-linux-sse gas-linux-vec llvm-linux gcc-linux-O2 llvm-linux-O2
' (32-bit x86 assembly)
' Names the assembler knows stay assembler text even where the program has a
' variable of that name; constants, number literals and names the program
' does not know are written as text; a procedure name is its assembler name.
const START = 1000
const MASK = &hFF
declare function twice cdecl (byval x as long) as long

function twice cdecl (byval x as long) as long
    return x * 2
end function

sub doit()
    dim ecx as long = 7
    dim Add as long = 9
    dim r as long
    asm
        mov ecx, START
        ADD ecx, 0x22 & MASK
        Mov [r], ecx
    end asm
    print r, ecx, Add
    asm
        push 21
        call twice
        add esp, 4
        mov [r], eax
    end asm
    print r
end sub

doit
