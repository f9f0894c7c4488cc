' Files in every mode: OUTPUT and APPEND with PRINT # and WRITE #, INPUT #
' and LINE INPUT # up to EOF, BINARY PUT and GET at positions with LOF, LOC
' and SEEK, RANDOM records, FREEFILE, NAME and KILL.
DIM f AS LONG = FREEFILE
OPEN "t.txt" FOR OUTPUT AS #f
PRINT #f, "first"; 1
WRITE #f, "two", 2.5
CLOSE #f
OPEN "t.txt" FOR APPEND AS #1
PRINT #1, "appended"
CLOSE #1
DIM l AS STRING, s AS STRING, d AS DOUBLE
OPEN "t.txt" FOR INPUT AS #1
LINE INPUT #1, l
PRINT l
INPUT #1, s, d
PRINT s; d
DO UNTIL EOF(1)
  LINE INPUT #1, l
  PRINT "["; l; "]"
LOOP
CLOSE #1
OPEN "b.bin" FOR BINARY AS #2
DIM v AS LONG = &H41424344
PUT #2, , v
PUT #2, 10, "xyz"
PRINT LOF(2); LOC(2); SEEK(2)
DIM w AS LONG
GET #2, 1, w
PRINT HEX(w)
SEEK #2, 10
DIM t AS STRING = "..."
GET #2, , t
PRINT t
CLOSE #2
OPEN "r.dat" FOR RANDOM AS #3 LEN = 4
DIM r AS LONG
r = 7: PUT #3, 2, r
r = 9: PUT #3, 1, r
GET #3, 2, r
PRINT r; LOF(3); LOC(3)
CLOSE #3
NAME "r.dat" AS "s.dat"
KILL "s.dat"
KILL "b.bin"
KILL "t.txt"
PRINT "done"
