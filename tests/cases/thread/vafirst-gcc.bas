' VA_FIRST has no meaning for the C backend
sub vari cdecl(byval a as long, ...)
    dim p as any ptr = va_first()
end sub
