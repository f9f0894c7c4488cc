' Variables made on first use, one per suffix type
DIM a AS INTEGER = b + 1
DIM c AS SINGLE = b% + b! + b
DIM d AS INTEGER = e$ + 1
