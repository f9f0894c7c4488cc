' A string-heavy run: a million appends, then temporaries made and consumed
' in a loop (LEFT, MID, STR, RIGHT, INSTR, concatenation, comparison); the
' memory stays flat (the runtime's own tests watch it).
DIM s AS STRING, t AS STRING
DIM i AS LONG, found AS LONG
FOR i = 1 TO 1000000
  s = s + "x"
NEXT
PRINT LEN(s)
FOR i = 1 TO 300000
  t = LEFT(s, 3) + MID(s, i, 2) + STR(i)
  IF RIGHT(t, 1) = "0" THEN found = found + INSTR(t, "0")
NEXT
PRINT found; t
