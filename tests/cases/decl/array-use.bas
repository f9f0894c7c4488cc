' Arrays used as declared: index counts, a scalar indexed, an array without index.
DIM a(1 TO 3) AS INTEGER
DIM m(2, 2) AS INTEGER
DIM s AS INTEGER
s = a(1, 2)
s = m(1)
s = s(1)
s = a
REDIM a(5) AS INTEGER
DIM d() AS INTEGER
REDIM d(1, 2) AS INTEGER
REDIM d(3) AS INTEGER
