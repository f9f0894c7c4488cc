' The qb dialect computes INTEGER (16 bits) and LONG (32 bits) values at
' their own widths: the operators with values at and around the limits,
' stored back into variables of their type.
DEFINT A-Z
DIM xs(3) AS INTEGER, ls(3) AS LONG
xs(0) = -32768: xs(1) = -300: xs(2) = 7: xs(3) = 32767
ls(0) = -2147483648&: ls(1) = -70000: ls(2) = 9: ls(3) = 2147483647
FOR i = 0 TO 3
    FOR j = 0 TO 3
        x = xs(i): y = xs(j)
        r = x AND y: s = x OR y: q = x XOR y: n = NOT x
        PRINT r; s; q; n; x < y; x = y; x >= y;
        IF y <> 0 AND NOT (x = -32768 AND y = -1) THEN PRINT x \ y; x MOD y;
        IF ABS(CLNG(x) + y) < 32768 THEN r = x + y: PRINT r;
        IF ABS(CLNG(x) - y) < 32768 THEN r = x - y: PRINT r;
        IF ABS(CLNG(x) * y) < 32768 THEN r = x * y: PRINT r;
        PRINT
    NEXT
NEXT
FOR i = 0 TO 3
    FOR j = 0 TO 3
        a& = ls(i): b& = ls(j)
        c& = a& AND b&: d& = a& OR b&: e& = NOT a&
        PRINT c&; d&; e&; a& < b&; a& <> b&;
        IF b& <> 0 AND NOT (a& = -2147483648& AND b& = -1) THEN PRINT a& \ b&; a& MOD b&;
        IF ABS(CDBL(a&) + b&) < 2147483647 THEN c& = a& + b&: PRINT c&;
        IF ABS(CDBL(a&) * b&) < 2147483647 THEN c& = a& * b&: PRINT c&;
        PRINT
    NEXT
NEXT
