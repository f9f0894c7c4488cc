' The implicit constructor of structures with bitfields (they have one for
' their strings): a unit of its own, a unit in the padding after a plain
' field that reaches back over it, one after a union that reaches back over
' the union, bitfields in a union, initialisers; built as a local, a field of
' a nested structure, array elements, through NEW and through NEW at a place
' full of ones, then every field written and read back. A unit with a member
' declared = ANY keeps that member's bits.
TYPE Packed
    tag AS UBYTE = 7
    wide : 20 AS LONG
    lo : 3 AS LONG = 5
    hi : 5 AS LONG
    UNION
        c AS UBYTE
        d AS BYTE
    END UNION
    back : 20 AS ULONG
    first : 3 AS ULONG = 6
    UNION
        whole AS USHORT
        TYPE
            nib : 4 AS USHORT
            top : 12 AS USHORT
        END TYPE
    END UNION
    s AS STRING
    flag : 1 AS BOOLEAN
    last AS SHORT = -2
END TYPE

TYPE Outer
    k AS SHORT
    p AS Packed
END TYPE

TYPE Kept
    s AS STRING
    before : 2 AS LONG
    kept : 3 AS LONG = ANY
    after : 4 AS LONG = 9
    rest : 5 AS LONG
END TYPE

SUB show(BYREF x AS Packed, BYREF title AS STRING)
    PRINT title; ":"; x.tag; x.wide; x.lo; x.hi; x.c; x.back; x.first; x.whole; x.nib; x.top; _
        " ["; x.s; "]"; x.flag; x.last
END SUB

' Every field set to values that fill its bits, then some cleared: no field
' writes into another.
SUB fill(BYREF x AS Packed)
    x.wide = &hFFFFF
    x.hi = 31
    x.top = &hFFF
    x.d = -1
    x.back = &hFFFFF
    x.first = 0
    x.s = "s"
    x.flag = TRUE
    show(x, "filled")
    x.wide = 0
    x.back = 0
    x.nib = 3
    show(x, "cleared")
END SUB

SUB locals()
    DIM a AS Packed
    show(a, "local")
    DIM o AS Outer
    o.k = -1
    show(o.p, "nested")
    PRINT o.k
    DIM arr(2) AS Packed
    show(arr(0), "first")
    show(arr(2), "last")
    fill(arr(1))
    show(arr(0), "first")
    show(arr(2), "last")
END SUB

locals()
' The layout the cases rely on: wide's unit spans tag, back's the first union
PRINT "at:"; OFFSETOF(Packed, c); OFFSETOF(Packed, whole)
DIM p AS Packed PTR = NEW Packed
show(*p, "new")
fill(*p)
DELETE p

DIM buf(SIZEOF(Packed) - 1) AS UBYTE
FOR i AS INTEGER = 0 TO UBOUND(buf)
    buf(i) = 255
NEXT
DIM q AS Packed PTR = NEW (@buf(0)) Packed
show(*q, "placed")
q->s = ""

DIM kbuf(SIZEOF(Kept) - 1) AS UBYTE
FOR i AS INTEGER = 0 TO UBOUND(kbuf)
    kbuf(i) = 255
NEXT
DIM k AS Kept PTR = NEW (@kbuf(0)) Kept
PRINT "kept:"; k->before; k->kept; k->after; k->rest
