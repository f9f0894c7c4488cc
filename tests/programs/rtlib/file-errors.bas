' Bad input gives the runtime error and loses nothing: a missing file (2),
' a file number that is not open (18; CLOSE of one is no error), a record
' longer than the file's record length (19), NAME of a missing file (2).
' A read past the end only sets ERR: LINE INPUT has no error check.
ON ERROR GOTO handler
OPEN "missing.txt" FOR INPUT AS #1
PRINT "after open"
CLOSE #5
SEEK #5, 1
OPEN "x.dat" FOR RANDOM AS #1 LEN = 2
DIM v AS LONG
PUT #1, 1, v
CLOSE #1
OPEN "x.dat" FOR INPUT AS #1
DIM l AS STRING
LINE INPUT #1, l
LINE INPUT #1, l
CLOSE #1
NAME "nothing.txt" AS "other.txt"
KILL "x.dat"
PRINT "done"
END
handler:
PRINT "error"; ERR
RESUME NEXT
