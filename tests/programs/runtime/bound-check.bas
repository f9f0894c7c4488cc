' An index out of bounds under -exx is runtime error 6 naming the line and module.
DIM a(3) AS LONG
DIM i AS LONG
i = 5
PRINT "go"
a(i) = 1
PRINT "not here"
