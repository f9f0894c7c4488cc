' With error checking the program checks the processor (family and SSE) first.
PRINT "ok"
