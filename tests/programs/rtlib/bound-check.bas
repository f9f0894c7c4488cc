' Under -exx an index outside the bounds is runtime error 6, sent to the
' ON ERROR handler of the frame that raises it (a check has no statement
' to resume at); REDIM PRESERVE keeps the elements that stay in bounds.
DIM a() AS INTEGER
REDIM a(1 TO 3)
a(2) = 5
REDIM PRESERVE a(1 TO 5)
PRINT a(2); a(5)
DIM i AS INTEGER
i = 7
ON ERROR GOTO handler
a(i) = 1
PRINT "not reached"
END
handler:
PRINT "caught"; ERR; ERL
END
