' SELECT CASE with values, ranges, IS comparisons and CASE ELSE
FUNCTION pick(n AS INTEGER) AS INTEGER
  PRINT "pick"; n
  RETURN n * 2
END FUNCTION
DIM i AS INTEGER
FOR i = 0 TO 7
  SELECT CASE i
  CASE 1, 3
    PRINT i; "odd small"
  CASE 4 TO 5
    PRINT i; "four or five"
  CASE IS >= 7
    PRINT i; "seven up"
  CASE 0
  CASE ELSE
    PRINT i; "else"
  END SELECT
NEXT
' the selector of a call is evaluated once
SELECT CASE pick(3)
CASE 1, 2, 3
  PRINT "low"
CASE 6
  PRINT "six"
END SELECT
DIM s AS STRING
s = "pear"
SELECT CASE s
CASE "apple"
  PRINT "an apple"
CASE "orange", "pear"
  PRINT "orange or pear"
END SELECT
SELECT CASE s + "s"
CASE "a" TO "o"
  PRINT "a to o"
CASE ELSE
  PRINT "later"
END SELECT
DIM z AS STRING * 8
z = "fixed"
SELECT CASE z
CASE "fixed"
  PRINT "fixed-length"
END SELECT
DIM w AS WSTRING * 8
w = "wide"
SELECT CASE w
CASE "wide"
  PRINT "wide string"
END SELECT
' EXIT SELECT leaves the SELECT only
FOR i = 1 TO 2
  SELECT CASE i
  CASE 1
    IF i = 1 THEN EXIT SELECT
    PRINT "never"
  CASE ELSE
    PRINT "case"; i
  END SELECT
NEXT
SELECT CASE 5
CASE 5 TO 1
  PRINT "never"
CASE ELSE
  PRINT "empty range"
END SELECT
