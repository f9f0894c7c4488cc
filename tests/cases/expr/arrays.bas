' Array elements: the number of indexes against the dimensions, fixed by
' the declaration or, for an array declared without bounds, by its first use
DIM a() AS INTEGER
DIM b AS INTEGER = a(1) + a(1, 2)
DIM h(1 TO 3, 0 TO 1) AS INTEGER
DIM c AS INTEGER = h(1, 1)
DIM d AS INTEGER = h(1)
DIM e AS INTEGER = h(1, 1, 1)
DIM f AS INTEGER = h(1, @c)
DIM g AS INTEGER = h(1, 1
