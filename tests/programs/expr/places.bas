' Places at run time: elements of fixed and dynamic arrays, arrays passed whole,
' pointers with '*' and '[ ]', characters of strings, casts, a call through a
' procedure pointer, BYREF arguments that are elements, constants and enums
DIM m(1 TO 2, 0 TO 2) AS INTEGER
DIM i AS INTEGER, j AS INTEGER
FOR i = 1 TO 2
    FOR j = 0 TO 2
        m(i, j) = i * 10 + j
    NEXT
NEXT
PRINT m(1, 0); m(1, 2); m(2, 1)
DIM d() AS INTEGER
REDIM d(3 TO 5)
d(4) = 44
PRINT d(4); d(3)
SUB fill(a() AS INTEGER)
    a(5) = 55
    PRINT a(4) + a(5)
END SUB
fill d()
PRINT d(5)
DIM p AS INTEGER PTR = @m(2, 0)
PRINT *p; p[2]; *(p + 1)
DIM s AS STRING = "hello"
PRINT s[1]; s[0]
DIM z AS ZSTRING * 8 = "abc"
z[1] = 66
PRINT z
DIM x AS DOUBLE = CAST(DOUBLE, 7) / 2
PRINT x; CAST(INTEGER, 3.7); CPTR(INTEGER PTR, p)[1]
FUNCTION twice(BYVAL n AS INTEGER) AS INTEGER
    RETURN n * 2
END FUNCTION
DIM fp AS FUNCTION (BYVAL n AS INTEGER) AS INTEGER = @twice
PRINT fp(21)
SUB inc(BYREF v AS INTEGER)
    v = v + 1
END SUB
inc m(1, 1)
inc *p
PRINT m(1, 1); m(2, 0)
CONST k = 3 * 4
ENUM colour
    red = 1
    green
END ENUM
PRINT k; green; colour.red
