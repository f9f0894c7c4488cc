' ON ERROR GOTO with RESUME NEXT, ERR, ERR = and ERROR n; GOTO 0 switches it off.
ON ERROR GOTO handler
PRINT "start"
ERROR 5
PRINT "after"; ERR
ERR = 7
PRINT ERR()
ON ERROR GOTO second
ERROR 9
PRINT "done"
ON ERROR GOTO 0
ERROR 12
PRINT "not reached"
END
handler:
PRINT "caught"; ERR
RESUME NEXT
second:
PRINT "second"; ERR
RESUME NEXT
