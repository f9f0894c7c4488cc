' SELECT CASE AS CONST: one jump through a table of the case values
DIM i AS INTEGER, j AS INTEGER
FOR i = -2 TO 9
  SELECT CASE AS CONST i
  CASE 0
    PRINT i; "zero"
  CASE 2 TO 4, 8
    PRINT i; "two to four or eight"
  CASE -1
    PRINT i; "minus one"
  CASE ELSE
    PRINT i; "else"
  END SELECT
NEXT
' a nested SELECT keeps the table of its outer one
FOR i = 1 TO 3
  SELECT CASE AS CONST i
  CASE 1
    FOR j = 1 TO 2
      SELECT CASE AS CONST j + 10
      CASE 11
        PRINT "inner eleven"
      CASE 12
        PRINT "inner twelve"
      END SELECT
    NEXT
  CASE 2
    PRINT "outer two"
  END SELECT
NEXT
' only CASE ELSE: every value goes there
SELECT CASE AS CONST i
CASE ELSE
  PRINT "only else"; i
END SELECT
' no CASE matches and there is no ELSE
SELECT CASE AS CONST 100
CASE 1
  PRINT "never"
END SELECT
DIM c AS UBYTE
c = 200
SELECT CASE AS CONST c
CASE 200
  PRINT "ubyte 200"
END SELECT
DIM t AS ZSTRING * 4
t = "Q"
DIM p AS ZSTRING PTR
p = @t
SELECT CASE AS CONST *p
CASE 80
  PRINT "P"
CASE 81
  PRINT "Q"
END SELECT
PRINT "done"
