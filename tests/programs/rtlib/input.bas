' INPUT shows its prompt and a question mark, then reads items separated by
' commas from one line; a quoted item keeps its comma; LINE INPUT reads a
' whole line.
DIM a AS INTEGER, b AS STRING, c AS DOUBLE
INPUT "Give"; a, b, c
PRINT a; b; c
DIM l AS STRING
LINE INPUT l
PRINT "["; l; "]"
INPUT "", a
PRINT a
