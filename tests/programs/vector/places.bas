' Array elements, fields through a pointer and through BYREF parameters.
TYPE Vec4
    x AS SINGLE
    y AS SINGLE
    z AS SINGLE
    w AS SINGLE
END TYPE

SUB Scale(BYREF v AS Vec4, BYVAL f AS SINGLE)
    v.x = v.x * f
    v.y = v.y * f
    v.z = v.z * f
    v.w = v.w * f
END SUB

SUB AddInto(BYREF dst AS Vec4, BYREF src AS Vec4)
    dst.x = dst.x + src.x
    dst.y = dst.y + src.y
    dst.z = dst.z + src.z
END SUB

DIM a(7) AS SINGLE, b(7) AS SINGLE
DIM SHARED c(3) AS DOUBLE
DIM i AS INTEGER
FOR i = 0 TO 7
    b(i) = i * 1.5
NEXT

a(0) = b(0) + 1
a(1) = b(1) + 1
a(2) = b(2) + 1
a(3) = b(3) + 1
FOR i = 0 TO 3 : PRINT a(i); : NEXT : PRINT

i = 4
a(i) = b(i) * 2
a(i + 1) = b(i + 1) * 2
a(i + 2) = b(i + 2) * 2
FOR i = 4 TO 7 : PRINT a(i); : NEXT : PRINT

c(0) = 0.25
c(1) = 0.25
c(2) = c(0) + 1
c(3) = c(1) + 2
FOR i = 0 TO 3 : PRINT c(i); : NEXT : PRINT

DIM v AS Vec4, u AS Vec4
DIM pv AS Vec4 PTR = @v
pv->x = 1 : pv->y = 2 : pv->z = 3 : pv->w = 4
pv->x = pv->x * 3
pv->y = pv->y * 3
pv->z = pv->z * 3
PRINT v.x; v.y; v.z; v.w

Scale v, 0.5
PRINT v.x; v.y; v.z; v.w
u = v
AddInto u, v
PRINT u.x; u.y; u.z; u.w
' the same structure on both sides
AddInto v, v
PRINT v.x; v.y; v.z; v.w
