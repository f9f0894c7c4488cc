' In qb a statement after THEN and ':' belongs to a one-line IF
x% = 0
IF x% THEN : PRINT "never": PRINT "never either"
PRINT "after"
IF x% = 0 THEN 100 ELSE 200
100 PRINT "at 100"
IF x% = 0 THEN 300
200 PRINT "at 200"
300 IF x% = 1 THEN 200 ELSE PRINT "not one"
PRINT "end"
