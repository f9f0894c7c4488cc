' Single and double operands mixed with function results that come back on
' the x87 stack: each result must be taken off it before the next call
function f() as double
    return 2
end function
function g() as single
    return 4
end function
function h(byval a as double, byval b as single) as double
    return a * 10 + b
end function
dim s as single
dim d as double
dim i as long
s = csng(val("3")) - f() : print s
s = csng(val("3")) * f() : print s
s = csng(val("3")) + f() : print s
s = csng(val("3")) / f() : print s
d = cdbl(val("3")) - g() : print d
d = f() - csng(val("3")) : print d
s = g() - cdbl(val("7")) : print s
d = csng(f()) / csng(g()) : print d
d = cdbl(g()) * csng(f()) : print d
' A double result narrowed to single is rounded on the way
s = csng(val("0.1")) * f() : print s = csng(0.2)
print h(f(), g()), h(g(), f()), h(val("1"), csng(f()))
i = cint(f()) - cint(g()) : print i
if csng(f()) > g() then print "gt" else print "le"
