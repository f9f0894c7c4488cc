' variadic access: where it is refused and what it is refused for
sub plain(byval x as long)
    dim p as any ptr = va_first()
end sub
sub vari cdecl(byval a as long, byval b as long, ...)
    dim l as cva_list
    dim n as long
    cva_start(l, a)
    cva_start(n, b)
    n = cva_arg(n, long)
    n = cva_arg(l, nosuchtype)
    cva_end(l)
end sub
sub copier cdecl(byval a as long, byval src as const cva_list, ...)
    dim l as cva_list
    cva_copy(l, src)
    cva_copy(src, l)
end sub
