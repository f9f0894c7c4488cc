' REDIM PRESERVE of a two-dimensional string array keeps every element at
' its indexes; new places are empty, the dropped strings are freed.
REDIM g(1 TO 2, 1 TO 2) AS STRING
DIM i AS INTEGER, j AS INTEGER
FOR i = 1 TO 2
  FOR j = 1 TO 2
    g(i, j) = STR(i * 10 + j)
  NEXT
NEXT
REDIM PRESERVE g(1 TO 3, 1 TO 3) AS STRING
PRINT g(1, 1); g(1, 2); g(2, 1); g(2, 2); "["; g(3, 3); "]"
REDIM PRESERVE g(2 TO 2, 2 TO 3) AS STRING
PRINT g(2, 2); "["; g(2, 3); "]"
