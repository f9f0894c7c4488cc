' Bounds, ERASE of static and dynamic arrays, SWAP, NEW/DELETE of scalars and arrays, PEEK and POKE.
dim a(1 to 3) as integer
dim b() as string
redim b(2 to 5)
dim c(0 to 2, -1 to 4) as double
print lbound(a); ubound(a); ubound(b); lbound(c, 2); ubound(c, 2); ubound(c)
a(1) = 5: a(2) = 6
b(3) = "x"
erase a, b
print a(1); a(2); ubound(b)
dim i as integer = 1, j as integer = 2
swap i, j
print i; j
dim s as string = "one", t as string = "two"
swap s, t
print s; " "; t
dim d as double = 1.5, e as double = 2.5
swap d, e
print d; e
dim x(1 to 2) as long = {10, 20}
swap x(1), x(2)
print x(1); x(2)
dim p as integer ptr = new integer
*p = 42
print *p
delete p
dim q as long ptr = new long[3]
q[0] = 1: q[2] = 3
print q[0] + q[2]
delete[] q
dim r as double ptr = new double(2.25)
print *r
delete r
dim buf(0 to 7) as ubyte
poke @buf(0), 65
poke long, @buf(4), &h01020304
print peek(@buf(0)); peek(ubyte, @buf(4)); peek(long, @buf(4)) = &h01020304
