' A float value held in a register becomes a BOOLEAN by comparing that
' value with zero (false only for zero, either sign)
DIM d(4) AS DOUBLE = {0, -0.0, 0.25, -3, 1e-300}
DIM s(2) AS SINGLE = {0, 0.5, -1}
DIM b AS BOOLEAN
FOR k AS INTEGER = 0 TO 4
  b = CBOOL(d(k) * 2)
  PRINT b; CBOOL(d(k) + d(k)); CINT(CBOOL(-d(k)))
NEXT
FOR k AS INTEGER = 0 TO 2
  b = CBOOL(s(k) * 3)
  PRINT b; CBOOL(s(k) - 0.5)
NEXT
