' qb: the temporaries of loops and selectors are declared at the procedure start
n% = 3
FOR i% = 1 TO n% * 2 STEP n% - 1
  PRINT i%;
NEXT
PRINT
SELECT CASE n% + 1
CASE 4: PRINT "four"
CASE ELSE: PRINT "else"
END SELECT
s$ = "b"
SELECT CASE s$ + "c"
CASE "bc": PRINT "bc"
END SELECT
SUB counts (k%)
  FOR j% = k% TO 1 STEP -1
    PRINT j%;
  NEXT
  PRINT
END SUB
counts 3
WHILE n% > 0: n% = n% - 1: WEND
PRINT n%
