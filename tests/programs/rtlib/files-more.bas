' A UTF-16 text file (its order mark and two bytes a character) read back as
' UTF-8; a pipe; PUT and GET of whole arrays with the bytes read; PUT at a
' position beyond 2 GB (a sparse file) on both CPUs.
OPEN "u.txt" FOR OUTPUT ENCODING "utf-16" AS #1
PRINT #1, "h" + CHR(195, 169)
CLOSE #1
OPEN "u.txt" FOR BINARY AS #4: PRINT LOF(4): CLOSE #4
DIM l AS STRING
OPEN "u.txt" FOR INPUT ENCODING "utf-16" AS #1
LINE INPUT #1, l
CLOSE #1
PRINT l; LEN(l)
OPEN PIPE "echo piped" FOR INPUT AS #2
LINE INPUT #2, l
CLOSE #2
PRINT l
OPEN "a.bin" FOR BINARY AS #3
DIM a(1 TO 3) AS SHORT = {1, 2, 3}
PUT #3, , a()
DIM b(1 TO 3) AS SHORT
DIM n AS UINTEGER
GET #3, 1, b(), , n
PRINT b(3); n; LOF(3)
DIM big AS LONGINT = 3000000000
PUT #3, big, a(1)
PRINT LOF(3)
CLOSE #3
KILL "a.bin"
KILL "u.txt"
