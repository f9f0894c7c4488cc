' A SINGLE or DOUBLE chain too deep for one C expression is written through
' temporaries; the split changes no value: the deep chain gives what its
' short form gives on the same configuration (where the x87 carries excess
' precision inside an expression, both carry it), stored, in a condition,
' an IIF, a result (of a method too), a by-value argument and a variadic one. Chains of
' integers and pointers split as before.
#define T10(v) + v + v + v + v + v + v + v + v + v + v
#define T70(v) T10(v) T10(v) T10(v) T10(v) T10(v) T10(v) T10(v)
dim shared as single a = 16777216, b = 1, z = 0
dim shared as double x = 9007199254740992, y = 1, w = 0
dim shared as single short1
dim shared as double short2
short1 = a + b - a
short2 = x + y - x
dim as single deep1 = a + b T70(z) - a
dim as double deep2 = x + y T70(w) - x
print deep1 = short1; deep2 = short2
if a + b T70(z) - a = short1 then print "single if" else print "single if differs"
if x + y T70(w) - x <> short2 then print "double if differs" else print "double if"
print iif(x + y T70(w) - x = short2, "double iif", "double iif differs")

function sdeep() as single
    return a + b T70(z) - a
end function
function ddeep(byval d as double) as double
    dim as double e = w
    return d + y T70(e) - d
end function
function same(byval s as single, byval d as double) as long
    return s = short1 andalso d = short2
end function
function vfirst cdecl(byval n as long, ...) as double
    dim args as cva_list
    cva_start(args, n)
    dim r as double = cva_arg(args, double)
    cva_end(args)
    return r
end function
print sdeep() = short1; ddeep(x) = short2; same(a + b T70(z) - a, x + y T70(w) - x)
print vfirst(1, x + y T70(w) - x) = short2; vfirst(1, cdbl(a + b T70(z) - a)) = short1
type holder
    as single s
    declare function deep() as single
end type
function holder.deep() as single
    return s + b T70(z) - s
end function
dim as holder h = (16777216)
print h.deep() = short1

dim as long i = 5
print i T70(i)
dim as ubyte buf(0 to 80)
for k as long = 0 to 80 : buf(k) = k : next
dim as long one = 1
dim as ubyte ptr q = @buf(0) T70(one)
print *q
