type Small
    a as long
    b as long
end type
type Big
    v(0 to 2) as longint
end type
declare function f cdecl alias "f" (byval a as longint, byval b as double, byval c as Big, byval d as long, byval e as any ptr, byval s as Small) as longint
declare function g cdecl alias "g" (byval p as any ptr, ...) as long
function h(byval a as longint, byval b as double, byval c as Big, byval d as long, byval e as any ptr, byval s as Small) as longint
    return a + b + c.v(2) + d + s.b
end function
function va cdecl(byval n as long, ...) as double
    dim args as cva_list
    cva_start(args, n)
    dim x as double = cva_arg(args, double)
    cva_end(args)
    return x
end function
dim big as Big, sm as Small
dim p as any ptr
print f(1, 2.5, big, 4, p, sm)
print g(p, 1.5, 7)
