' After REDIM PRESERVE shrinks an array, the room its block keeps is not
' the array's: under -exx an index past the new bound is runtime error 6.
redim a(1 to 100) as long
redim preserve a(1 to 10) as long
a(10) = 1
print ubound(a)
a(11) = 2
print "not reached"
