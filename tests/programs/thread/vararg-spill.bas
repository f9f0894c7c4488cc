' Variadic procedures whose extra arguments run past the registers: after
' named structures passed on the stack, after many named integers and
' after eight doubles, and a list copied half way through
type Big
    v(0 to 2) as longint
end type
function afterbig cdecl(byval b as Big, byval n as long, ...) as longint
    dim args as cva_list
    dim total as longint = b.v(0) + b.v(2)
    cva_start(args, n)
    for i as long = 1 to n
        total = total * 10 + cva_arg(args, longint)
    next
    cva_end(args)
    return total
end function
function manyints cdecl(byval a as long, byval b as long, byval c as long, byval d as long, _
                        byval e as long, byval f as long, byval g as long, ...) as double
    dim args as cva_list
    cva_start(args, g)
    dim x as double = cva_arg(args, double)
    dim y as longint = cva_arg(args, longint)
    cva_end(args)
    return a + b + c + d + e + f + g + x * 100 + y * 1000
end function
function doubles cdecl(byval n as long, ...) as string
    dim args as cva_list
    dim copy as cva_list
    dim text as string
    cva_start(args, n)
    for i as long = 1 to n
        text += str(cva_arg(args, double))
        if i = 5 then cva_copy(copy, args)
    next
    text += " |"
    for i as long = 6 to n
        text += str(cva_arg(copy, double))
    next
    cva_end(copy)
    cva_end(args)
    return text
end function
dim b as Big
b.v(0) = 1: b.v(2) = 2
print afterbig(b, 8, 1ll, 2ll, 3ll, 4ll, 5ll, 6ll, 7ll, 8ll)
print manyints(1, 2, 3, 4, 5, 6, 7, 0.5, 9ll)
print doubles(11, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5)
