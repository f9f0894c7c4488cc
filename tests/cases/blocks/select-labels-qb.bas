' A line number may stand on the first CASE line; a numbered statement
' between SELECT and the first CASE is refused once, and the CASE lines
' after it compile.
10 X = 2
20 SELECT CASE X
25 PRINT "no"
30 CASE 2
40 PRINT "two"
50 END SELECT
