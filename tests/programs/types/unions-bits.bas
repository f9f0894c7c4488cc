' Unions, anonymous blocks, bitfields, aliases and forward references
UNION Word
    w AS ULONG
    b(3) AS UBYTE
END UNION
DIM u AS Word
u.w = &h11223344
PRINT HEX(u.b(0)); " "; HEX(u.b(3))

TYPE Variant
    kind AS BYTE
    UNION
        i AS LONG
        d AS DOUBLE
        TYPE
            lo AS USHORT
            hi AS USHORT
        END TYPE
    END UNION
    tail AS SHORT
END TYPE
DIM v AS Variant
v.kind = 1
v.i = &h00050007
PRINT v.kind; v.lo; v.hi
v.tail = -9
PRINT v.i; v.tail

TYPE Flags
    small AS UBYTE
    wide : 20 AS ULONG
    top : 4 AS ULONG
END TYPE
DIM f AS Flags
f.small = 200
f.wide = &hFFFFF
f.top = 9
PRINT f.small; " "; HEX(f.wide); f.top
f.wide = 0
PRINT f.small; f.wide; f.top

TYPE AS LONG Count, Total
DIM c AS Count = 3
DIM t AS Total = c * 2
PRINT c; t
TYPE NodePtr AS Node PTR
TYPE Node
    value AS LONG
    nxt AS NodePtr
END TYPE
DIM n1 AS Node, n2 AS Node
n1.value = 10
n1.nxt = @n2
n2.value = 20
DIM p AS NodePtr = @n1
WHILE p <> 0
    PRINT p->value;
    p = p->nxt
WEND
PRINT
