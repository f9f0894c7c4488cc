' RESUME and RESUME NEXT of a module compiled without RESUME support have
' nothing to resume: each fails, and its message names the RESUME's own
' line, not the line of the error it was to resume; at module level and in
' a SUB. Each case runs in a copy of this program.
DIM r AS INTEGER, i AS INTEGER, s AS STRING
DIM kinds(3) AS STRING
SUB inSub (kind AS STRING)
  ON LOCAL ERROR GOTO subHandler
  ERROR 6
  PRINT "not here"
  EXIT SUB
subHandler:
  PRINT "sub handler"; ERR; ERL;
  IF kind = "sub" THEN RESUME
  RESUME NEXT
END SUB
IF COMMAND$(1) <> "" THEN
  IF LEFT$(COMMAND$(1), 3) = "sub" THEN inSub COMMAND$(1)
  ON ERROR GOTO handler
  ERROR 9
  PRINT "not here"
  END
END IF
kinds(0) = "module": kinds(1) = "next": kinds(2) = "sub": kinds(3) = "subnext"
FOR i = 0 TO 3
  r = SHELL(COMMAND$(0) + " " + kinds(i) + " 2> child.err")
  PRINT " / status"; r
  OPEN "child.err" FOR INPUT AS #1
  DO UNTIL EOF(1)
    LINE INPUT #1, s
    IF s <> "" THEN PRINT s
  LOOP
  CLOSE #1
NEXT
END
handler:
PRINT "handler"; ERR; ERL;
IF COMMAND$(1) = "module" THEN RESUME
RESUME NEXT
