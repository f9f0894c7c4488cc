' READ converts DATA items to the variables' types (a fraction rounds for
' an integer, &H is hexadecimal, a quoted item keeps its comma); RESTORE
' starts again at the first item.
DATA 10, -2.5, "text, with comma", &HFF
DATA 3.7
DIM i AS INTEGER, d AS DOUBLE, s AS STRING, h AS LONG, r AS INTEGER
READ i, d, s, h, r
PRINT i; d; s; h; r
RESTORE
READ s
PRINT s
