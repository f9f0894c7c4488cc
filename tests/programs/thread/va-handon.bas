' A variadic list handed on to C's vasprintf and to a BASIC procedure that
' reads from it, started again, and integers and doubles read beyond the
' registers that carry the first arguments
declare function vasprintf cdecl alias "vasprintf" (byval result as zstring ptr ptr, byval fmt as zstring ptr, byval args as cva_list) as long
declare sub free cdecl alias "free" (byval p as any ptr)

function format cdecl(byval fmt as zstring ptr, ...) as string
    dim args as cva_list
    dim text as zstring ptr
    cva_start(args, fmt)
    vasprintf(@text, fmt, args)
    cva_end(args)
    dim result as string = *text
    free(text)
    return result
end function

function takeTwo(byval args as cva_list) as double
    dim a as long = cva_arg(args, long)
    return a + cva_arg(args, double)
end function

sub handOn cdecl(byval count as long, ...)
    dim args as cva_list
    cva_start(args, count)
    print takeTwo(args);
    cva_end(args)
    ' a fresh start reads the list from its first argument again
    cva_start(args, count)
    for i as long = 1 to count step 2
        print " "; cva_arg(args, long); cva_arg(args, double);
    next
    print
    cva_end(args)
end sub

function many cdecl(byval count as long, ...) as double
    dim args as cva_list
    dim total as double
    cva_start(args, count)
    for i as long = 1 to count
        total += cva_arg(args, longint) * cva_arg(args, double)
    next
    cva_end(args)
    return total
end function

print format("%d|%s|%.2f|%lld", 42, "mid", 2.5, 1234567890123ll)
handOn(6, 1, 0.5, 2, 0.25, 3, 0.125)
print many(10, 1ll, 1.0, 2ll, 2.0, 3ll, 3.0, 4ll, 4.0, 5ll, 5.0, 6ll, 6.0, 7ll, 7.0, 8ll, 8.0, 9ll, 9.0, 10ll, 10.0)
