' A dynamic array is refused only when its elements themselves are CONST:
' an array of pointers to CONST data may be resized.
DIM a() AS CONST INTEGER PTR
REDIM a(3)
REDIM PRESERVE a(5)
DIM z(ANY) AS CONST ZSTRING PTR PTR
REDIM z(1)
TYPE T
  REDIM f(ANY) AS CONST INTEGER PTR
END TYPE
DIM c(ANY) AS CONST INTEGER = ANY
REDIM c(2)
