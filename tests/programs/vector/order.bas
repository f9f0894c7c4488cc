' Statements that must keep their order: a later one reads what an earlier
' one wrote, a jump lands between them, or a pointer reaches the source.
TYPE Vec4
    x AS SINGLE
    y AS SINGLE
    z AS SINGLE
    w AS SINGLE
END TYPE

DIM v AS Vec4, t AS Vec4
v.x = 1
v.y = v.x + 10
v.z = v.y + 10
v.w = v.z + 10
PRINT v.x; v.y; v.z; v.w

' Shifted by one element: each statement reads the one written before.
v.y = v.x * 2
v.z = v.y * 2
v.w = v.z * 2
PRINT v.x; v.y; v.z; v.w

DIM n AS SINGLE
again:
t.x = v.x + n
t.y = v.y + n
inside:
t.z = v.z + n
t.w = v.w + n
PRINT t.x; t.y; t.z; t.w
n = n + 1
IF n = 1 THEN GOTO inside
IF n = 2 THEN GOTO again

' Writes through a pointer to the structure that is read.
DIM pv AS Vec4 PTR = @v
pv->y = v.x + 1
pv->z = v.y + 1
pv->w = v.z + 1
PRINT v.x; v.y; v.z; v.w
