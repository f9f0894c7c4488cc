' An error without a handler: what was printed comes out, then the message
' names the error, the line and the module on standard error, and the
' program ends with the error number as its status.
PRINT "before"
ERROR 17
PRINT "not reached"
