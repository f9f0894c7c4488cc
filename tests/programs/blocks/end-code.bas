' END with an exit code ends the program at once
DIM i AS INTEGER
FOR i = 1 TO 5
  PRINT i
  IF i = 2 THEN END 3
NEXT
PRINT "never"
