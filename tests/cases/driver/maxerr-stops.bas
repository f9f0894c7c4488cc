' Three errors allowed: the third is the last one shown, then the compile stops
DIM a AS INTEGER
a = b1
a = b2
a = b3
a = b4
a = b5
