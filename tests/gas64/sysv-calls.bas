' System V: a variadic procedure's save area and list, structures by class
type DI
    d as double
    i as longint
end type
type LS3
    a as long
    s(0 to 2) as single
end type
type Packed field = 1
    b as byte
    d as double
end type
function va cdecl(byval a as long, byval b as double, ...) as double
    dim args as cva_list
    cva_start(args, b)
    dim x as double = cva_arg(args, double)
    dim n as longint = cva_arg(args, longint)
    cva_end(args)
    return x + n
end function
declare sub take cdecl alias "take" (byval x as DI, byval y as LS3, byval z as Packed)
dim x as DI, y as LS3, z as Packed
take(x, y, z)
print va(1, 2.5, 3.5, 4ll)
