' Fields of local and SHARED structures, fields of fields, elements of
' structure arrays at constant indexes, WITH, THIS and BYREF fields, and a
' pointer into the structure: each lands in its own bytes
TYPE Inner
    u AS SHORT
    v AS LONG
END TYPE
TYPE Outer
    tag AS LONG
    inn AS Inner
    w AS LONG
    DECLARE SUB bump()
END TYPE
DIM SHARED g AS Outer
DIM SHARED ga(3) AS Outer

SUB Outer.bump()
    this.w += 1
    tag = tag + 2
    inn.v = inn.u * 3
END SUB

SUB setInner(BYREF p AS Outer)
    p.inn.v = 9
END SUB

SUB locals()
    DIM o AS Outer
    DIM a(2) AS Outer
    o.tag = 1
    o.inn.u = -2
    o.inn.v = 70000
    o.w = 3
    a(1).inn.u = 4
    a(2).w = 5
    a(0).tag = a(1).inn.u + a(2).w
    WITH o
        .w = .w + .tag
    END WITH
    PRINT o.tag; o.inn.u; o.inn.v; o.w; a(0).tag; a(1).inn.u; a(2).w; a(1).tag
    o.bump()
    PRINT o.tag; o.inn.v; o.w
    ' the bytes of o.inn.v as seen from the start of o
    DIM pb AS UBYTE PTR = CPTR(UBYTE PTR, @o)
    PRINT pb[8]; pb[9]; pb[10]
    PRINT CINT(@o.inn.v) - CINT(@o); CINT(@a(2).w) - CINT(@a(0))
END SUB

locals()
g.tag = 10
g.inn.u = 7
ga(2).inn.u = 12
ga(2).inn.v = ga(2).inn.u + 1
g.bump()
setInner(g)
PRINT g.tag; g.inn.u; g.inn.v; g.w; ga(2).inn.u; ga(2).inn.v; ga(1).inn.v
DIM po AS Outer PTR = @ga(2)
po->w = 44
PRINT ga(2).w; po->inn.u
