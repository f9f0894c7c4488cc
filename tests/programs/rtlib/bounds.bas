' LBOUND and UBOUND of dimension 0 and of a dimension out of range: the
' folded answers of a fixed array are the runtime's for a dynamic one.
DIM f(1 TO 3, -2 TO 2) AS INTEGER
PRINT LBOUND(f, 0); UBOUND(f, 0); LBOUND(f, 2); UBOUND(f, 2); LBOUND(f, 3); UBOUND(f, 3)
DIM d() AS INTEGER
PRINT LBOUND(d, 0); UBOUND(d, 0); UBOUND(d, 1)
REDIM d(1 TO 3, -2 TO 2)
PRINT LBOUND(d, 0); UBOUND(d, 0); LBOUND(d, 2); UBOUND(d, 2); LBOUND(d, 3); UBOUND(d, 3)
