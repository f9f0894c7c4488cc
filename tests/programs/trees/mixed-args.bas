' A string IIF returned from a function, a wide string, and arguments of
' five types in one call
FUNCTION pick(b AS INTEGER) AS STRING
  RETURN IIF(b, "yes", "no")
END FUNCTION
PRINT pick(1); pick(0)
DIM w AS WSTRING * 10 = "wide"
PRINT w
SUB many(a AS INTEGER, b AS DOUBLE, c AS STRING, d AS LONGINT, e AS SINGLE)
  PRINT a; b; c; d; e
END SUB
many 1, 2.5, "c", 123456789012, 1.5
