' Shared variables and procedures named like registers and size keywords
' of the assembler keep their own storage and are read back
dim shared bp as long
dim shared ecx as long
dim shared r8 as longint
dim shared xmm3 as double
dim shared dword as short

sub eax(byval v as long)
    bp = v : ecx = v * 2 : r8 = v * 3 : xmm3 = v / 4 : dword = -v
end sub

function fs() as single
    return dword / 4
end function

eax(6)
print bp; ecx; r8; xmm3; dword; fs()
