' configs: gcc-linux-x86_64 gas64-linux-x86_64 llvm-linux-x86_64 gcc-linux-x86_64-O2 llvm-linux-x86_64-O2
' (64-bit x86 assembly: vars32.bas is its 32-bit twin)
' Inline assembly reading and writing locals, globals, parameters and a
' function's result, jumping back to a label, with constants and SIZEOF.
const SHIFT = 3
type pair
    a as long
    b as long
end type
dim shared total as long

function addit(byval a as long, byval b as long) as long
    asm
        mov eax, [a]
        add eax, [b]
        mov [function], eax
    end asm
end function

function countdown(byval n as long) as long
    dim steps as long
again:
    asm
        dec dword ptr [n]
        inc dword ptr [steps]
        cmp dword ptr [n], 0
        jg again
    end asm
    function = steps
end function

sub scale(byref v as long)
    asm
        mov rax, [v]          ' the address of the caller's variable
        shl dword ptr [rax], SHIFT
    end asm
end sub

sub addtotal(byval k as long)
    asm mov eax, [k]
    asm add [total], eax
end sub

' Several instructions on one line: each variable is an operand of its own,
' and a line that also jumps to a label reads its variables as inputs.
function sumdown(byval n as long) as long
    dim acc as long
more:
    asm mov eax, [n]; add [acc], eax; dec dword ptr [n]; cmp dword ptr [n], 0; jg more
    return acc
end function

dim sz as long
asm mov dword ptr [sz], sizeof(pair) + SIZEOF(long)
print sz
print addit(3, 4)
print countdown(5)
print sumdown(4)
dim q as long = 2
scale q
print q
asm mov dword ptr [total], &h10
addtotal 26
print total
