' Bitfields, fixed-length and dynamic strings in fields of local, SHARED and
' nested structures: appends to a field, also of the field itself, and
' in-place arithmetic on fields
TYPE Bits
    x AS UBYTE
    f1 : 3 AS LONG
    f2 : 5 AS LONG
    s AS STRING * 5
    z AS STRING
END TYPE
TYPE Nest
    k AS SHORT
    b AS Bits
END TYPE
DIM SHARED g AS Bits

SUB fill()
    DIM n AS Nest
    DIM o AS Bits
    n.b.f1 = 5
    n.b.f2 = 17
    n.b.x = 200
    n.b.s = "hello"
    n.b.z = "dyn"
    n.b.z = n.b.z + "!"
    n.k = n.b.f1 + n.b.f2
    n.k = n.k + 1
    PRINT n.b.f1; n.b.f2; n.b.x; n.k; " "; n.b.s; n.b.z; LEN(n.b.s)
    o.z = "ab"
    o.z = o.z + o.z
    o.z = o.z + MID(o.z, 2, 2) + o.z
    o.s = o.z
    o.f2 = 31
    o.f1 = o.f1 - 1
    PRINT o.z; " "; o.s; o.f1; o.f2
END SUB

fill()
g.z = "q"
g.z = g.z + g.z + "r"
g.f2 = g.f2 + 9
PRINT g.z; g.f2
