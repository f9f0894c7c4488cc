' Whole blocks on the line of a one-line IF, and EXIT and CONTINUE from a
' one-line IF to the loop around it
DIM n AS INTEGER, i AS INTEGER
IF n = 0 THEN DO : n += 1 : LOOP UNTIL n >= 3
PRINT n
IF n = 3 THEN FOR i = 1 TO 3 : PRINT i; : NEXT : PRINT ELSE PRINT "no"
IF n = 4 THEN PRINT "no" ELSE WHILE n > 0 : n -= 1 : WEND
PRINT n
IF n = 0 THEN SELECT CASE n : CASE 0 : PRINT "zero" : CASE ELSE : PRINT "other" : END SELECT
IF n = 0 THEN SCOPE : DIM s AS STRING = "scoped" : PRINT s : END SCOPE
DO
    n += 1
    IF n < 3 THEN CONTINUE DO
    IF n >= 5 THEN EXIT DO
    PRINT "at"; n
LOOP
FOR i = 1 TO 10
    IF i = 2 THEN EXIT FOR ELSE PRINT "i"; i
NEXT
PRINT "end"; n; i
