' A million rounds of string results and temporaries (their release keeps memory flat).
FUNCTION greet(BYVAL n AS LONG, s AS STRING) AS STRING
  RETURN s & "#" & n
END FUNCTION
DIM i AS LONG
DIM s AS STRING
DIM t AS STRING
FOR i = 1 TO 1000000
  s = greet(i, "x")
  t = s & s & left(s, 2)
  IF left(t, 1) <> "x" THEN PRINT "bad"
NEXT
PRINT t
