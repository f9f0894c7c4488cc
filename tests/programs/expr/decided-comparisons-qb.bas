' Comparisons their operands decide, in the older style, where INTEGER has
' 16 bits.
DIM a AS INTEGER, n AS INTEGER
a = 2
IF a OR 1 THEN PRINT "or"
IF (a AND 2) = 1 THEN PRINT "no" ELSE PRINT "and"
PRINT (a OR 1) = 0; (a = a); (a > a)
DO WHILE a OR 4
    n = n + 1
    IF n = 2 THEN EXIT DO
LOOP
PRINT n
SELECT CASE a OR 1
CASE 0: PRINT "no"
CASE ELSE: PRINT "select"
END SELECT
