' With bound checks an index outside the bounds stops the program with
' runtime error 6
DIM a(1 TO 3) AS INTEGER
DIM i AS INTEGER = 3
a(i) = 7
PRINT a(i)
i = i + 1
PRINT a(i)
PRINT "not reached"
