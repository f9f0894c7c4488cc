' The first GOSUB of a procedure inside a block (IF, FOR, SELECT CASE, DO),
' in the main code and in a SUB, ON ... GOSUB inside a block: the GOSUB
' context is the procedure's own and outlives the block
DECLARE SUB Worker (n AS INTEGER)
DIM i AS INTEGER, k AS INTEGER
IF 1 THEN
  GOSUB Hello
END IF
FOR i = 1 TO 3
  IF i MOD 2 = 1 THEN GOSUB Count
NEXT i
SELECT CASE k
CASE 2
  GOSUB Hello
END SELECT
k = 2
DO WHILE k > 0
  ON k GOSUB One, Two
  k = k - 1
LOOP
Worker 2
Worker 5
PRINT "back"; k
END

Hello:
  PRINT "hello"
  RETURN
Count:
  k = k + 1
  PRINT "count"; k
  RETURN
One:
  PRINT "one"
  RETURN
Two:
  PRINT "two"
  RETURN

SUB Worker (n AS INTEGER)
  IF n > 3 THEN
    GOSUB Big
  ELSE
    FOR j = 1 TO n
      GOSUB Small
    NEXT j
  END IF
  EXIT SUB
Big:
  PRINT "big"; n
  RETURN
Small:
  PRINT "small"; n
  RETURN
END SUB
