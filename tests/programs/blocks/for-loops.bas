' FOR up and down with integer and float steps, constant and variable
DIM i AS INTEGER, j AS INTEGER, s AS INTEGER
DIM d AS DOUBLE
FOR i = 1 TO 3
  PRINT i;
NEXT
PRINT
FOR i = 10 TO 1 STEP -4
  PRINT i;
NEXT i
PRINT
PRINT "after"; i
FOR i = 5 TO 1
  PRINT "never"
NEXT
PRINT "skipped"; i
FOR d = 0 TO 1 STEP 0.25
  PRINT d;
NEXT
PRINT
FOR d = 1 TO 0 STEP -0.5
  PRINT d;
NEXT
PRINT
s = 2
FOR i = 1 TO 7 STEP s
  PRINT i;
NEXT
PRINT
s = -3
FOR i = 7 TO 1 STEP s
  PRINT i;
NEXT
PRINT
FOR i = 1 TO 2
  FOR j = 1 TO 3
    IF j = 2 THEN CONTINUE FOR
    IF i = 2 AND j = 3 THEN EXIT FOR, FOR
    PRINT i * 10 + j;
  NEXT j, i
PRINT
PRINT "i"; i; " j"; j
FOR b AS UBYTE = 10 TO 5 STEP -3
  PRINT b;
NEXT
PRINT
' a pointer counter advances by the size of what it points to
DIM arr(3) AS INTEGER
FOR i = 0 TO 3
  arr(i) = i * i
NEXT
DIM p AS INTEGER PTR
FOR p = @arr(0) TO @arr(3)
  PRINT *p;
NEXT
PRINT
FOR p = @arr(3) TO @arr(0) STEP -2
  PRINT *p;
NEXT
PRINT
