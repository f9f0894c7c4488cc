' The string functions and conversions: LEN, INSTR, INSTRREV, the cases,
' the trims, RIGHT, SPACE, STRING, CHR, ASC, STR, VAL, HEX, OCT, BIN, MID
' assignment, and LSET into a fixed-length string padded with blanks.
DIM s AS STRING = "Hello, World"
PRINT LEN(s); INSTR(s, "o"); INSTRREV(s, "o")
PRINT UCASE(s); " "; LCASE(s)
PRINT "["; TRIM("  x  "); "]["; LTRIM("  x"); "]["; RTRIM("x  "); "]"
PRINT RIGHT(s, 5); SPACE(2); STRING(3, "*"); CHR(65, 66); ASC("a")
PRINT STR(12); STR(-1.5); VAL("3.5") + 1; VAL("&HFF")
PRINT HEX(255); " "; OCT(8); " "; BIN(5)
MID(s, 1, 5) = "HOWDY"
PRINT s
DIM f AS STRING * 6
f = "abc"
LSET f = "xy"
PRINT "["; f; "]"
