' The compile stops at the error limit.
a b
c d
e f
g h
