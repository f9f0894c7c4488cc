' a closer of another kind reports the innermost block, which stays open
DIM x AS INTEGER
FOR x = 1 TO 2
  LOOP
NEXT
WHILE x
  LOOP
WEND
IF x THEN
  LOOP
END IF
SELECT CASE x
CASE 1
  LOOP
END SELECT
WITH x
  LOOP
END WITH
END SUB
END FUNCTION
