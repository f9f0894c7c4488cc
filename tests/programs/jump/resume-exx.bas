' Under -exx a RESUME with nothing to resume names its line, its module and
' its procedure; a RESUME NEXT serves once, so a second RESUME after the
' error was resumed has nothing left. Each case runs in a copy of this
' program.
DIM r AS INTEGER, i AS INTEGER, s AS STRING
DIM kinds(2) AS STRING
SUB twice
  STATIC n AS INTEGER
  ON LOCAL ERROR GOTO again
  ERROR 6
  n = n + 1
  PRINT "resumed"; n;
  IF n > 1 THEN PRINT "again": END
  RESUME NEXT
  PRINT "not here"
  EXIT SUB
again:
  RESUME NEXT
END SUB
SUB noError
  PRINT "no error";
  RESUME
END SUB
SELECT CASE COMMAND$(1)
CASE "twice": twice
CASE "sub": noError
CASE "module": PRINT "module";: RESUME NEXT
END SELECT
IF COMMAND$(1) <> "" THEN PRINT "not here": END
kinds(0) = "twice": kinds(1) = "sub": kinds(2) = "module"
FOR i = 0 TO 2
  r = SHELL(COMMAND$(0) + " " + kinds(i) + " 2> child.err")
  PRINT " / status"; r
  OPEN "child.err" FOR INPUT AS #1
  DO UNTIL EOF(1)
    LINE INPUT #1, s
    IF s <> "" THEN PRINT s
  LOOP
  CLOSE #1
NEXT
