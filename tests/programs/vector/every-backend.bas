' Built with -fpu sse -vec 2 by every backend: only the 32-bit assembler
' backend vectorises, the others compute each statement as written.
TYPE Vec4
    x AS SINGLE
    y AS SINGLE
    z AS SINGLE
    w AS SINGLE
END TYPE

TYPE Dbl2
    a AS DOUBLE
    b AS DOUBLE
END TYPE

DIM AS Vec4 r, p, q
DIM AS Dbl2 d, e
p.x = 1 : p.y = 2 : p.z = 3 : p.w = 4
q.x = 5 : q.y = 6 : q.z = 7 : q.w = 8
e.a = 0.5 : e.b = 1.5

r.x = p.x * q.x + 1
r.y = p.y * q.y + 1
r.z = p.z * q.z + 1
r.w = p.w * q.w + 1
PRINT r.x; r.y; r.z; r.w

d.a = e.a - 2
d.b = e.b - 2
PRINT d.a; d.b

PRINT p.x + p.y + p.z + p.w; e.a + e.b
