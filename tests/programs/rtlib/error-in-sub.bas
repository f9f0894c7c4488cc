' The module's handler belongs to the module's frame: an error raised inside
' a procedure is not sent there, it ends the program with the message.
SUB failing()
  PRINT "in sub"
  ERROR 6
  PRINT "not reached"
END SUB
ON ERROR GOTO handler
failing
PRINT "not reached either"
END
handler:
PRINT "wrong: handler reached from the sub"
END
