' What a GOSUB subroutine writes to the procedure's locals is there after
' its RETURN, whatever the optimiser keeps in registers: numbers of every
' kind, a parameter, a string, an array, a record, the result of a FUNCTION,
' a loop counter, through ON ... GOSUB and a subroutine that calls another
TYPE Pair
  a AS INTEGER
  b AS DOUBLE
END TYPE

SUB Twice (N AS INTEGER)
  DIM K AS INTEGER
  K = N
  GOSUB DoubleIt
  PRINT K
  EXIT SUB
DoubleIt:
  K = K * 2
  RETURN
END SUB

SUB Kinds (BYVAL V AS LONG)
  DIM B AS __UBYTE, L AS LONG, Q AS __LONGINT, S AS SINGLE, D AS DOUBLE
  DIM T AS STRING, A(3) AS INTEGER, P AS Pair, I AS INTEGER
  B = 1: L = 2: Q = 3: S = 1.5: D = 2.25: T = "x": P.a = 4: P.b = 0.5
  FOR I = 0 TO 3: A(I) = I: NEXT I
  GOSUB Change
  PRINT V; B; L; Q; S; D; T; A(0); A(3); P.a; P.b
  EXIT SUB
Change:
  V = V + 10: B = B + 200: L = L * 1000: Q = Q * 1000000000
  S = S / 4: D = D * 2: T = T + "yz": A(0) = 7: A(3) = A(3) * 3
  P.a = P.a + 1: P.b = P.b + P.b
  RETURN
END SUB

FUNCTION Sum% (N AS INTEGER)
  DIM I AS INTEGER, T AS INTEGER
  FOR I = 1 TO N
    GOSUB AddIt
  NEXT I
  GOSUB Final
  EXIT FUNCTION
AddIt:
  T = T + I
  RETURN
Final:
  Sum% = T * 10
  RETURN
END FUNCTION

SUB Chooser (W AS INTEGER)
  DIM R AS STRING, C AS INTEGER
  FOR C = 1 TO 3
    ON C GOSUB One, Two, Three
  NEXT C
  PRINT R; W
  EXIT SUB
One:
  R = R + "1"
  GOSUB Bump
  RETURN
Two:
  R = R + "2"
  RETURN
Three:
  R = R + "3"
  GOSUB Bump
  RETURN
Bump:
  W = W + 1
  RETURN
END SUB

DIM M AS INTEGER, X AS DOUBLE
Twice 3
Kinds 5
PRINT Sum%(4)
M = 1
Chooser M
PRINT M
X = 1
GOSUB Main1
GOSUB Main1
PRINT X
END
Main1:
  X = X / 4
  RETURN
