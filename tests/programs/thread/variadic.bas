' Variadic SUBs and FUNCTIONs reading integers, doubles, strings and pointers
function sumints cdecl(byval count as long, ...) as long
    dim args as cva_list
    dim total as long = 0
    dim i as long
    cva_start(args, count)
    for i = 1 to count
        total += cva_arg(args, long)
    next
    cva_end(args)
    return total
end function

function average cdecl(byval count as long, ...) as double
    dim args as cva_list
    dim total as double
    cva_start(args, count)
    for i as long = 1 to count
        total += cva_arg(args, double)
    next
    cva_end(args)
    return total / count
end function

sub showmixed cdecl(byval tag as long, ...)
    dim args as cva_list
    dim again as cva_list
    cva_start(args, tag)
    cva_copy(again, args)
    dim d as double = cva_arg(args, double)
    dim z as zstring ptr = cva_arg(args, zstring ptr)
    dim p as long ptr = cva_arg(args, long ptr)
    dim big as longint = cva_arg(args, longint)
    print tag; d; " "; *z; *p; big; cva_arg(again, double)
    cva_end(again)
    cva_end(args)
end sub

' a list handed on to a procedure that reads it
function firstof cdecl(byval n as long, ...) as string
    dim args as cva_list
    cva_start(args, n)
    dim result as string = *cva_arg(args, zstring ptr)
    cva_end(args)
    return result
end function

dim n as long = 77
dim text as string = "from a variable"
print sumints(4, 10, 20, 30, 40)
print sumints(0)
print average(3, 1.5, 2.5, 5.0)
showmixed(7, 2.25, "text", @n, 1234567890123ll)
print firstof(1, text)
print firstof(1, "literal")
