' The qb dialect: SCREEN 13, GET into and PUT from an INTEGER array, PSET
' and LINE in attribute colours, POINT read back.
SCREEN 13
OPEN "/dev/stdout" FOR OUTPUT AS #1
DIM sprite(200) AS INTEGER
LINE (0, 0)-(9, 9), 4, BF
LINE (2, 2)-(7, 7), 14, B
PSET (5, 5), 1
GET (0, 0)-(9, 9), sprite
PUT (50, 50), sprite, PSET
PUT (70, 50), sprite
PUT (70, 50), sprite, XOR
PUT (90, 50), sprite, PSET
PUT (90, 50), sprite, AND
PRINT #1, POINT(50, 50); POINT(52, 52); POINT(55, 55); POINT(70, 50); POINT(90, 50)
CLOSE #1
