' Block scopes: a string declared in a loop body starts empty on every
' pass and is destroyed at its end; SELECT CASE AS CONST dispatches through
' its jump table, values outside the table going to CASE ELSE
DIM i AS INTEGER
FOR i = 1 TO 2
  DIM s AS STRING
  s = s + "a"
  PRINT s
NEXT
SCOPE
  DIM t AS STRING = "inner"
  PRINT t
END SCOPE
FOR i = 0 TO 9
  SELECT CASE AS CONST i
  CASE 1
    PRINT "one"
  CASE 3
    PRINT "three"
  CASE 5, 7
    PRINT "five or seven"
  CASE ELSE
    PRINT "else"; i
  END SELECT
NEXT
DO
  i = i - 1
  IF i < 5 THEN EXIT DO
LOOP
PRINT i
