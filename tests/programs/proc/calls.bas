' SUB and FUNCTION: BYVAL and BYREF, defaults, recursion, overloads, RETURN and the result by name.
DECLARE FUNCTION fact(BYVAL n AS INTEGER) AS INTEGER
SUB bump(BYREF x AS INTEGER)
    x = x + 1
END SUB
SUB keep(BYVAL x AS INTEGER)
    x = x + 100
END SUB
SUB show(BYVAL v AS INTEGER, BYVAL w AS INTEGER = 10)
    PRINT v; w
END SUB
FUNCTION fact(BYVAL n AS INTEGER) AS INTEGER
    IF n <= 1 THEN RETURN 1
    RETURN n * fact(n - 1)
END FUNCTION
FUNCTION twice OVERLOAD (BYVAL n AS INTEGER) AS INTEGER
    RETURN n * 2
END FUNCTION
FUNCTION twice OVERLOAD (BYVAL s AS STRING) AS STRING
    RETURN s + s
END FUNCTION
FUNCTION named(BYVAL n AS INTEGER) AS INTEGER
    named = n + 1
    IF n > 0 THEN EXIT FUNCTION
    named = -1
END FUNCTION
SUB early(BYVAL n AS INTEGER)
    IF n > 0 THEN RETURN
    PRINT "not positive"
END SUB
DIM i AS INTEGER = 1
bump(i)
bump(i)
keep(i)
PRINT i
show(1)
show(2, 3)
PRINT fact(6)
PRINT twice(21); " "; twice("ab")
PRINT named(4); named(0)
early(1)
early(0)
FUNCTION thrice(BYVAL n AS INTEGER) AS INTEGER
    FUNCTION = n * 3
END FUNCTION
PRINT thrice(2)
