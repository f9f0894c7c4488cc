' Operands that fail: each statement reports its first error and goes on
DIM a AS INTEGER
DIM b AS INTEGER = a% + 1
DIM c AS INTEGER = @
DIM e AS INTEGER = -
DIM f AS INTEGER = NOT
DIM g AS INTEGER = a(1)
DIM h(1 TO 3) AS INTEGER
DIM i AS INTEGER = h
DIM j AS INTEGER = h(1, 2)
DIM x AS INTEGER = (1 + 2
DIM y AS INTEGER = 1 +
DIM z AS INTEGER = 1 + "a" * 2
DIM m AS INTEGER = n + n
DIM o AS INTEGER = n * 2
TYPE R
  REDIM d(ANY) AS INTEGER
END TYPE
DIM pk AS INTEGER PTR = @h
DIM pd AS ANY PTR = @CAST(R PTR, 0)->d
