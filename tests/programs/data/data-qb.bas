' Raw DATA text: blanks trimmed, a lone quoted string loses its quotes, empty items.
DATA 1, two words  ,"a, b", "q" x,
DATA
10 DATA -5, &H10
FOR i = 1 TO 5
READ s$
PRINT "["; s$; "]"
NEXT
READ a$
PRINT "["; a$; "]"
RESTORE 10
READ n, m
PRINT n; m
