' Line numbers on the CASE lines of numbered programs, the first one included;
' a GOTO to the first CASE line runs the tests again.
10 FOR X = 1 TO 4
20 SELECT CASE X
30 CASE 1
40 PRINT "one"
50 CASE 2, 3
60 PRINT "two or three"
70 CASE ELSE
80 PRINT "other"
90 END SELECT
100 NEXT X
110 N = 0
120 SELECT CASE N
130 CASE 0
140 N = 5: GOTO 130
150 CASE 5
160 PRINT "back at"; N
170 END SELECT
