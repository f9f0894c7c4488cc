' In the qb dialect CLOSE of a file number that is not open is no error,
' also under -e with a handler: CLOSE #1, #4 closes #4 and goes on. A
' number no file can have is still error 18.
ON ERROR GOTO handler
OPEN "close-qb.txt" FOR OUTPUT AS #4
PRINT #4, "kept"
CLOSE #1, #4
PRINT "closed"
OPEN "close-qb.txt" FOR INPUT AS #4
LINE INPUT #4, L$
PRINT L$
CLOSE #4, #4
PRINT "closed twice"
CLOSE #0
CLOSE #256
KILL "close-qb.txt"
PRINT "done"
END
handler:
PRINT "error"; ERR; "in line"; ERL
RESUME NEXT
