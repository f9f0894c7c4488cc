' String results of functions joined in a loop, passed on, compared.
FUNCTION greet(BYVAL n AS LONG, s AS STRING) AS STRING
  DIM t AS STRING
  t = s & "#" & n
  RETURN t
END FUNCTION

SUB shout(s AS STRING)
  PRINT s & "!"
END SUB

DIM i AS LONG
DIM acc AS STRING
FOR i = 1 TO 3
  acc = acc & greet(i, "x")
NEXT
PRINT acc
shout greet(9, "y")
PRINT greet(1, "a") = "a#1"; greet(2, "b") < greet(3, "b")
