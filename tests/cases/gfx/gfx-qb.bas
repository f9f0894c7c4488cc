DIM buf(100) AS INTEGER
SCREEN 13, , 0, 0
SCREEN , , 1, 0
PSET (1, 1), 4
GET (0, 0)-(3, 3), buf
PUT (5, 5), buf, PSET
LINE (0, 0)-(5, 5), 2, BF
CIRCLE (10, 10), 5, 3
PALETTE 1, 63
x = POINT(1, 1)
