' Field forms: AS type names, DIM, keyword-named fields, comments, a local TYPE, PRIVATE
TYPE Rec   ' trailing comment
    REM a remark line
    AS SHORT x, y, z
    DIM w AS LONG
    DIM AS BYTE b1, b2
    type AS LONG
    end AS LONG
    PRIVATE:
    hidden AS LONG
    PUBLIC:
    shown AS LONG
END TYPE
DIM r AS Rec
r.x = 1: r.y = 2: r.z = 3
r.w = 40
r.b1 = 5: r.b2 = 6
r.type = 7
r.end = 8
r.shown = 9
PRINT r.x + r.y + r.z; r.w; r.b1 * r.b2; r.type; r.end; r.shown
SUB useLocal()
    TYPE Pair
        a AS LONG
        b AS LONG
    END TYPE
    DIM p AS Pair
    p.a = 11
    p.b = 31
    PRINT p.a + p.b
END SUB
useLocal()
