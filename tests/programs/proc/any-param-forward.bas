' Procedures declared with AS ANY parameters, called from procedures
' placed before their bodies, which then give the parameters their own
' types
TYPE Pair
  a AS INTEGER
  b AS LONG
END TYPE
DECLARE SUB ShowPair (p AS ANY)
DECLARE FUNCTION SumPair& (p AS ANY, BYVAL k AS INTEGER)
DECLARE SUB Fill (p AS ANY, BYVAL n AS INTEGER)
DECLARE SUB First ()
DECLARE SUB Second ()

First
Second

SUB First
  DIM v AS Pair
  Fill v, 3
  ShowPair v
  PRINT SumPair&(v, 10)
END SUB

SUB Second
  DIM w AS Pair
  w.a = 7: w.b = 70000
  ShowPair w
  PRINT SumPair&(w, 1)
END SUB

SUB ShowPair (p AS Pair)
  PRINT p.a; p.b
END SUB

FUNCTION SumPair& (p AS Pair, BYVAL k AS INTEGER)
  SumPair& = (p.a + p.b) * k
END FUNCTION

SUB Fill (p AS Pair, BYVAL n AS INTEGER)
  p.a = n: p.b = n * 100000
END SUB
