' OPTION EXPLICIT: an undeclared name is reported once
OPTION EXPLICIT
CONST k = x + 1
CONST m = 2 * x
CONST n = y
DIM a AS INTEGER
CONST j = a% + a
