' Variables made on first use in the qb dialect: one per suffix type, the
' DEF type of the first letter for a name without suffix
DEFINT c
a% = 5
a! = 1.5
a$ = "x"
PRINT a%; a!; a$
b = 2.25
c = 7.6
PRINT b; c; a% + a!
DIM n(1 TO 3) AS INTEGER
n(2) = 4
PRINT n(2) * a%; n(1)
