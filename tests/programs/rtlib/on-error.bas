' ON ERROR sends an error of the module to its handler, ERR names it and
' RESUME NEXT goes on after the failing statement.
ON ERROR GOTO handler
PRINT "start"
ERROR 5
PRINT "after"; ERR
ERROR 19
PRINT "end"
END
handler:
PRINT "caught"; ERR
RESUME NEXT
