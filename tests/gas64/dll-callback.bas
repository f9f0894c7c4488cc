' A procedure's address handed to C from a dynamic library or other position-independent code comes from the GOT
declare sub qsort cdecl alias "qsort" (byval base as any ptr, byval n as uinteger, byval size as uinteger, byval cmp as any ptr)
function cmpl cdecl(byval a as any ptr, byval b as any ptr) as long
 return *cast(long ptr, a) - *cast(long ptr, b)
end function
dim shared counter as long
sub sortit(byval p as any ptr, byval n as long) export
 counter += 1
 qsort(p, n, 4, @cmpl)
end sub
