' Strings: literals, assignment, concatenation (also of a string with
' itself and in a loop), ZSTRING and fixed-length STRING destinations.
PRINT "Hello"; 42
DIM s AS STRING
s = "ab" + "cd"
PRINT s
s = s + s
PRINT s, "z"
DIM t AS STRING
DIM n AS INTEGER
n = 0
DO WHILE n < 3
  t = t + "x"
  n = n + 1
LOOP
PRINT t; n
DIM z AS ZSTRING * 8
z = "fixed"
PRINT z
DIM f AS STRING * 5
f = "toolong"
PRINT f; "|"
