' Nested TYPEs, arrays of TYPEs and TYPE arrays, fixed strings, WITH
TYPE Point
    x AS SHORT
    y AS SHORT
END TYPE
TYPE Shape
    id AS BYTE
    corners(2) AS Point
    name AS STRING * 8
    weight AS DOUBLE
    AS LONG tag, flags
END TYPE
DIM shapes(2) AS Shape
FOR i AS INTEGER = 0 TO 2
    shapes(i).id = i + 1
    FOR c AS INTEGER = 0 TO 2
        shapes(i).corners(c).x = i * 10 + c
        shapes(i).corners(c).y = -c
    NEXT
    shapes(i).weight = i + 0.25
    shapes(i).tag = 100 * i
NEXT
shapes(1).name = "middle"
shapes(2).flags = 7
FOR i AS INTEGER = 0 TO 2
    PRINT shapes(i).id; shapes(i).corners(1).x; shapes(i).corners(2).y; shapes(i).weight; shapes(i).tag
NEXT
PRINT shapes(1).name; "|"; shapes(2).flags
WITH shapes(2)
    .corners(0).x = 99
    PRINT .corners(0).x; .id
    WITH .corners(2)
        PRINT .x; .y
    END WITH
END WITH
DIM p AS Point PTR = @shapes(0).corners(2)
PRINT p->x; p->y
