' GOSUB and RETURN by line number and by name, ON n GOSUB, GOTO forward.
n = 1
GOSUB 100
GOSUB square
FOR i = 0 TO 3
    ON i GOSUB 200, 300
NEXT
GOTO 50
PRINT "skipped"
50 PRINT "end"
END
100 PRINT "at 100"; n
RETURN
square: n = n * 7
PRINT "square"; n
RETURN
200 PRINT "two hundred"
RETURN
300 PRINT "three hundred"
RETURN
