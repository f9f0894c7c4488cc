' DO and WHILE loops with their conditions at either end, EXIT and CONTINUE
DIM i AS INTEGER, j AS INTEGER
i = 0
DO WHILE i < 3
  PRINT "while"; i
  i = i + 1
LOOP
DO UNTIL i = 0
  i = i - 1
LOOP
PRINT "down to"; i
DO
  i = i + 1
LOOP WHILE i < 5
PRINT "after loop while"; i
DO
  i = i - 1
LOOP UNTIL i <= 2
PRINT "after loop until"; i
DO
  i = i + 1
  IF i = 4 THEN CONTINUE DO
  IF i > 6 THEN EXIT DO
  PRINT "body"; i
LOOP
' CONTINUE DO goes to the test at the bottom
i = 0
DO
  i = i + 1
  IF i < 10 THEN CONTINUE DO
  PRINT "never"
LOOP WHILE i < 3
PRINT "bottom test"; i
i = 0
WHILE i < 5
  i = i + 1
  IF i = 2 THEN CONTINUE WHILE
  IF i = 4 THEN EXIT WHILE
  PRINT "wend"; i
WEND
PRINT "left at"; i
' EXIT DO, DO leaves two loops
DO
  DO
    j = j + 1
    IF j = 3 THEN EXIT DO, DO
  LOOP
  PRINT "never"
LOOP
PRINT "j"; j
WHILE 0
  PRINT "never"
WEND
PRINT "done"
