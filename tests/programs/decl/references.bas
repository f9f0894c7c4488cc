' References: DIM BYREF and VAR BYREF name another variable.
DIM x AS INTEGER = 5
DIM BYREF r AS INTEGER = x
r = r + 1
PRINT x
VAR BYREF q = x
q = 40
PRINT x; r
VAR n = 2.5, s = "text", total = x + 2
PRINT n; " "; s; total
