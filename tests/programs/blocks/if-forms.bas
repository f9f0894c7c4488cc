' IF in its block and one-line forms
DIM i AS INTEGER, y AS INTEGER
FOR i = 1 TO 4
  IF i = 1 THEN
    PRINT "one"
  ELSEIF i = 2 THEN
    PRINT "two"
  ELSEIF i = 3 THEN PRINT "three"
  ELSE
    PRINT "many"
  END IF
NEXT
FOR i = 1 TO 3
  IF i = 2 THEN PRINT "is two" ELSE PRINT "not two"
NEXT
y = 0
IF y = 0 THEN y = 5 ELSE y = 6 END IF
PRINT y
IF y = 5 THEN PRINT "five": y = 7
PRINT y
IF y = 0 THEN PRINT "never": y = 9
PRINT y
IF y > 1 THEN
  IF y > 100 THEN PRINT "big" ELSE PRINT "small"
ELSE IF y < 0 THEN
  PRINT "negative"
  END IF
END IF
IF y THEN ELSE PRINT "zero"
IF y = 7 THEN
ELSE
  PRINT "not seven"
ENDIF
PRINT "end"
