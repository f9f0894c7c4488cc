' Arrays: a fixed array with an initialiser passed whole by descriptor, a
' dynamic array of strings, a procedure-static counter, an initialised
' module-level string
SUB show(a() AS INTEGER)
  DIM i AS INTEGER
  FOR i = 1 TO 4
    PRINT a(i);
  NEXT
  PRINT
END SUB
DIM arr(1 TO 4) AS INTEGER = {10, 20, 30, 40}
show arr()
DIM d() AS STRING
REDIM d(2)
d(0) = "x": d(1) = "y": d(2) = "z"
PRINT d(0); d(1); d(2)
FUNCTION counter() AS INTEGER
  STATIC n AS INTEGER
  n = n + 1
  RETURN n
END FUNCTION
PRINT counter(); counter()
DIM g AS STRING = "global"
PRINT g
