' Locals, parameters by value and by reference, a string, an array, a
' structure and shared variables seen by the debugger at a BASIC line, also
' in an included file
#include "locals.bi"
type P
    a as long
    d as double
end type

dim shared counter as long = 3
dim shared ratio as double

sub stepit(byval n as long, byref q as P)
    dim x as long
    x = twice(n)
    q.a = x + 1
    ratio = 0.25
    print x; counter
end sub

dim p as P
dim s as string = "hi"
dim arr(1 to 3) as long
arr(2) = 5
p.d = 0.5
stepit(7, p)
print p.a; s; arr(2)
