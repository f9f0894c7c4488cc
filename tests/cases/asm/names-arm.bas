' Off the x86 family no register name is a reserved global name.
dim shared eax as integer
sub rax()
end sub
#pragma reserve (extern) mysym
dim shared mysym as integer
