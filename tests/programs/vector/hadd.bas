' Sums of adjacent elements of one structure or array.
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

DIM p AS Vec4, q AS Vec4, e AS Dbl2
p.x = 1 : p.y = 2 : p.z = 3 : p.w = 4
q.x = 0.5 : q.y = 0.25 : q.z = 2 : q.w = 8
e.a = 1.5 : e.b = 2.25

DIM s AS SINGLE
s = p.x + p.y
PRINT s
s = p.x + p.y + p.z
PRINT s
s = p.x + p.y + p.z + p.w
PRINT s
' a dot product
s = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w
PRINT s
DIM t AS DOUBLE = e.a + e.b
PRINT t
DIM a(3) AS SINGLE = {1, 10, 100, 1000}
PRINT a(0) + a(1) + a(2) + a(3)
PRINT p.x + p.x
