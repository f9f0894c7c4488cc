' Dynamic arrays of pointers to CONST data, as variables and as fields, grow
' with REDIM and REDIM PRESERVE.
type Names
    redim items(any) as const zstring ptr
    declare sub add(byval s as const zstring ptr)
end type
sub Names.add(byval s as const zstring ptr)
    dim n as integer = ubound(items) + 1
    redim preserve items(n)
    items(n) = s
end sub

dim a() as const integer ptr
redim a(3)
dim x as integer = 5
a(2) = @x
print *a(2)
redim preserve a(5)
print *a(2); ubound(a)

dim ns as Names
ns.add("one")
ns.add("two")
print *ns.items(0); " "; *ns.items(1)
