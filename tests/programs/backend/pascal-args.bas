' Arguments of PASCAL procedures, called directly, through a pointer and
' with a structure result, reach their parameters in order
type P
 a as longint
 b as longint
 c as longint
end type
function f pascal(byval a as long, byval b as double, byval c as long) as double
 return a * 100 + b * 10 + c
end function
function h pascal(byval a as long, byval c as long) as P
 dim r as P
 r.a = a: r.c = c
 return r
end function
dim fp as function pascal(byval a as long, byval b as double, byval c as long) as double = @f
print f(1, 2, 3); fp(4, 5, 6)
dim r as P = h(7, 8)
print r.a; r.c
