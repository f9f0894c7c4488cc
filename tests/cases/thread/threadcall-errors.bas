' THREADCALL refusals: no SUB, missing '(', types without a code, an
' unsupported convention, BYREF arguments that name no variable
function f(byval x as long) as long
    return x
end function
sub takes(byval x as long)
end sub
sub flag(byval b as boolean)
end sub
sub viaref(byref x as long)
end sub
sub older stdcall(byval x as long)
end sub
sub wide(byval w as wstring ptr)
end sub
sub noargs()
end sub
type Bits
    a : 3 as long
    b as long
end type
sub bits(byval v as Bits)
end sub
union Either
    i as long
    s as single
end union
sub either(byval v as Either)
end sub
dim h as any ptr
dim n as long
dim ws as wstring * 8
' accepted: a pointer to a variable, no arguments, a variable BYREF
h = threadcall wide(@ws)
h = threadcall noargs
h = threadcall viaref(n)
h = threadcall f(1)
h = threadcall takes 1
h = threadcall flag(true)
h = threadcall viaref(n + 1)
h = threadcall viaref(f(2))
h = threadcall older(1)
h = threadcall bits(type<Bits>(1, 2))
dim e as Either
h = threadcall either(e)
h = threadcall wide(ws + wstr("x"))
