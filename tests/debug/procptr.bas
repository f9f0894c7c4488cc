' Procedure pointers and a BYREF ZSTRING seen by the debugger: a call
' through a pointer held in a parameter, a local, a field or a global gives
' the procedure's result, and the ZSTRING shows its whole text
function inc(byval n as long) as long
    return n + 1
end function
function scale(byval d as double, byval k as long) as double
    return d * k
end function
sub note(byval n as long)
    print "note"; n
end sub
type Hold
    f as function(byval n as long) as long
    g as function(byval d as double, byval k as long) as double
end type
dim shared gf as function(byval n as long) as long
function apply(byval f as function(byval n as long) as long, byref s as zstring, byval t as sub(byval n as long)) as long
    dim lf as function(byval n as long) as long = f
    dim h as Hold
    h.f = f
    h.g = @scale
    print s; lf(1); h.f(2); h.g(1.5, 2); gf(3)
    t(4)
    return f(1)
end function
dim z as zstring * 8 = "hello"
gf = @inc
print apply(@inc, z, @note)
