' A GOTO out of a scope block destroys its string first; READ walks the
' DATA items in order and RESTORE starts again
DIM i AS INTEGER = 1
SCOPE
  DIM t AS STRING = "inner"
  PRINT t
  IF i > 0 THEN GOTO done
  PRINT "not here"
END SCOPE
done:
PRINT "after"
DATA 1, "two", 3.5
DIM a AS INTEGER, b AS STRING, c AS DOUBLE
READ a, b, c
PRINT a; b; c
RESTORE
READ a
PRINT a
