' FIELD = n packing: 1 packs tight, 3 packs to 2
TYPE P1 FIELD = 1
    a AS BYTE
    b AS LONG
END TYPE
TYPE P3 FIELD = 3
    a AS BYTE
    b AS LONG
END TYPE
DIM x(1) AS P1, y(1) AS P3
DIM AS UBYTE PTR p0, p1, pb
p0 = @x(0): p1 = @x(1): pb = @x(0).b
PRINT p1 - p0; pb - p0
p0 = @y(0): p1 = @y(1): pb = @y(0).b
PRINT p1 - p0; pb - p0
