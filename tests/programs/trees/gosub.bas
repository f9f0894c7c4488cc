' GOSUB and RETURN through the runtime's GOSUB stack; a RETURN without an
' active GOSUB is runtime error 16 under error checking
DIM n AS INTEGER
GOSUB sub1
GOSUB sub1
PRINT "back"; n
RETURN
PRINT "not reached"
END
sub1:
  n = n + 1
  PRINT "in sub"; n
RETURN
