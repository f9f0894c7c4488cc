' GOSUB, ON GOSUB and ON ERROR with RESUME among loops and expressions:
' values computed around the jumps are where the code after them reads
' them.
DEFINT A-Z
DIM t AS LONG, k AS INTEGER, r AS LONG
ON ERROR GOTO handler
GOSUB bump
FOR k = 1 TO 5
    t = t + k * 3
    GOSUB bump
    ON k MOD 3 + 1 GOSUB one, two, three
    IF k = 2 THEN ERROR 11
    r = r + (t MOD 7) * (k + 1)
NEXT
PRINT t; r
FOR k = 1 TO 3
    r = r + ABS(k - 2) * 100
    IF k = 3 THEN ERROR 5
    PRINT r;
NEXT
PRINT
END
bump:
    t = t + 1000
    RETURN
one:
    r = r + 1
    RETURN
two:
    r = r + 20
    RETURN
three:
    r = r + 300
    RETURN
handler:
    PRINT "error"; ERR; k; t
    RESUME NEXT
