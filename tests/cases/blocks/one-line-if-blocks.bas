' A block opened by a one-line IF ends with the line, reported unclosed;
' nothing after it finds the block (EXIT DO once read a freed record)
IF DO
IF 1 THEN EXIT DO
DIM x AS INTEGER
IF x = 0 THEN DO : EXIT DO
IF x = 0 THEN FOR i AS INTEGER = 1 TO 2
EXIT FOR
IF x = 0 THEN PRINT x ELSE WHILE x < 3
WEND
IF x = 0 THEN SCOPE
DIM x AS STRING
' A loop around the one-line IF is still the one EXIT DO leaves
DO
    IF x = 0 THEN EXIT DO
LOOP
PRINT "done"
