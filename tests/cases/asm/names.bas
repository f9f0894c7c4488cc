' Register names are reserved global names; #PRAGMA RESERVE adds names to the
' reserved global names and to the asm keywords, once each.
#pragma reserve (extern) mysym
#pragma reserve (extern) MYSYM
#pragma reserve (asm) MOV
#pragma reserve (asm) myop
#pragma reserve (asm) Myop
dim shared eax as integer
dim shared Xmm15 as integer
dim shared mysym as integer
dim shared myop as integer
sub rax()
end sub
sub fine()
    dim ebx as integer
end sub
