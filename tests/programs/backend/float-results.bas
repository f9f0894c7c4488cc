' Float results of functions: those that return on the x87 stack and those
' declared OPTION("SSE"), used in arithmetic, compares, conversions to
' every kind, math functions, rounding, as arguments and as truth values, in
' a loop long enough that anything left on the x87 stack would overflow it
FUNCTION half(x AS DOUBLE) AS DOUBLE
  RETURN x / 2
END FUNCTION
FUNCTION thirdS(x AS SINGLE) AS SINGLE
  RETURN x / 3
END FUNCTION
FUNCTION quarter(x AS DOUBLE) AS DOUBLE OPTION("SSE")
  RETURN x / 4
END FUNCTION
FUNCTION fifthS(x AS SINGLE) AS SINGLE OPTION("SSE")
  RETURN x / 5
END FUNCTION
SUB show(a AS DOUBLE, b AS SINGLE)
  PRINT a; b
END SUB
DIM total AS DOUBLE, i AS INTEGER, s AS SINGLE, b AS BYTE, li AS LONGINT, ul AS ULONG, bo AS BOOLEAN
FOR k AS INTEGER = 1 TO 20
  total = total + half(k) * 2 + quarter(k) - thirdS(k) + fifthS(k)
  IF half(k) > quarter(k) THEN i = i + 1
  IF thirdS(k) < fifthS(k) THEN i = i + 100
  i = i + half(k)
  b = thirdS(k * 3)
  li = li + half(k * 1e10)
  ul = ul + quarter(k * 1e9)
  s = s + SIN(half(k)) + ABS(-quarter(k)) + SGN(-thirdS(k)) + FIX(half(k)) + INT(-half(k)) + FRAC(half(k))
  s = s + SQR(quarter(k)) + ATAN2(half(k), quarter(k)) + half(k) ^ 2 + (-fifthS(k))
  bo = CBOOL(half(k) - 1)
  IF bo THEN i = i + 1000
  total = total + CDBL(thirdS(k))
  show half(k), fifthS(k)
NEXT
PRINT total; i; s; b; li; ul
