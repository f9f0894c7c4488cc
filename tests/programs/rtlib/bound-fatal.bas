' Without a handler an index outside the bounds ends the program with the
' message naming the line and the module.
DIM a() AS INTEGER
REDIM a(1 TO 3)
DIM i AS INTEGER = 0
a(i) = 1
PRINT "not reached"
