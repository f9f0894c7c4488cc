' Adjacent fields of SINGLE and DOUBLE structures: products, sums with a
' shared scalar, quotients by a constant, and mixed precision.
TYPE Vec4
    x AS SINGLE
    y AS SINGLE
    z AS SINGLE
    w AS SINGLE
END TYPE

TYPE Dbl3
    a AS DOUBLE
    b AS DOUBLE
    c AS DOUBLE
END TYPE

DIM AS Vec4 r, p, q
DIM AS Dbl3 d, e
DIM k AS SINGLE = 0.5

p.x = 1 : p.y = 2 : p.z = 3 : p.w = 4
q.x = 5 : q.y = 6 : q.z = 7 : q.w = 8
e.a = 1.25 : e.b = 2.5 : e.c = 3.75

r.x = p.x * q.x
r.y = p.y * q.y
r.z = p.z * q.z
r.w = p.w * q.w
PRINT r.x; r.y; r.z; r.w

r.x = p.x + k
r.y = p.y + k
r.z = p.z + k
PRINT r.x; r.y; r.z; r.w

r.x = q.x / 4
r.y = q.y / 4
PRINT r.x; r.y; r.z; r.w

r.x = p.x - q.x
r.y = p.y - q.y
r.z = p.z - q.z
r.w = p.w - q.w
PRINT r.x; r.y; r.z; r.w

r.x = k
r.y = k
r.z = k
r.w = k
PRINT r.x; r.y; r.z; r.w

d.a = e.a * 2
d.b = e.b * 2
d.c = e.c * 2
PRINT d.a; d.b; d.c

d.a = e.a + e.b
d.b = e.b + e.c
PRINT d.a; d.b

' SINGLE lanes from DOUBLE fields
r.x = e.a
r.y = e.b
PRINT r.x; r.y

' the same element in every lane
r.x = p.x * q.w
r.y = p.y * q.w
r.z = p.z * q.w
PRINT r.x; r.y; r.z
