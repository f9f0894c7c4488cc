' Narrow operands in the qb dialect: 16-bit INTEGER and 32-bit LONG
' arithmetic, negation, absolute values and shifts, single ABS
DEFINT A-Z
DIM a AS INTEGER, b AS INTEGER, l AS LONG, m AS LONG, s AS SINGLE
a = -300: b = 7
PRINT a * b; a \ b; a MOD b; -a; ABS(a); a / b
a = -32767: b = -1
PRINT a * b; a \ b; -a; ABS(a)
l = -1000000: m = 3
PRINT l * m; l \ m; l MOD m; -l; ABS(l)
PRINT l \ 16; -l \ 16; (l AND 65535) \ 256
PRINT a < b; a > b; l < m; l >= m
s = -2.75
PRINT ABS(s); -s; ABS(-s); ABS(s * 2)
