' String assignment to every kind of string, concatenation in a loop, comparison.
DIM s AS STRING
DIM z AS ZSTRING * 10
DIM f AS STRING * 5
s = "hello"
s = s + " world"
PRINT s
PRINT LEFT(s, 3); "|"; RIGHT(s, 2); "|"
z = s
f = s
PRINT z; "|"; f; "|"
DIM i AS INTEGER
FOR i = 1 TO 3
  s = s + "!"
NEXT
PRINT s, 1.5; -2
IF s = "hello world!!!" THEN PRINT "equal"
IF s < "z" THEN PRINT "less"
