' Array dimensions: bounds, ANY, the "..." bound, too many dimensions.
DIM a(1 TO 3, 5) AS INTEGER
DIM b(...) AS INTEGER
DIM c(ANY, 3) AS INTEGER
DIM d(1, 2, 3, 4, 5, 6, 7, 8, 9) AS INTEGER
DIM e(5 TO 1) AS INTEGER
DIM f(... TO 5) AS INTEGER
DIM g() AS INTEGER
REDIM g(1 TO 2, 3) AS INTEGER
REDIM g(4) AS INTEGER
DIM h(2) AS INTEGER
REDIM h(3)
REDIM nx
