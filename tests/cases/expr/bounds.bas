' With bound checks a constant index outside the bounds is refused at once
DIM a(1 TO 3) AS INTEGER
DIM b AS INTEGER = a(3) + a(0)
a(4) = 1
