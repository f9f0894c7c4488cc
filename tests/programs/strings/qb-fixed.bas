' In the qb dialect a STRING * n is exactly n characters: what is stored
' into it is padded with blanks or cut, and a CHR$(0) inside is a character
' like any other, in variables, TYPE fields and arrays, through LEN,
' comparison, concatenation, LSET, SWAP, READ, LINE INPUT, GET and PUT,
' a by-reference STRING parameter and SELECT CASE.
DECLARE SUB Shout (s AS STRING)
DIM f AS STRING * 4, g AS STRING * 6, s AS STRING
f = "AB"
PRINT "["; f; "]"; LEN(f)
f = "A" + CHR$(0) + "B"
s = f
PRINT LEN(s); ASC(MID$(s, 2, 1)); ASC(MID$(s, 3, 1)); ASC(MID$(s, 4, 1))
f = "ABCDEFG"
PRINT "["; f; "]"; f = "ABCD"; "["; f + "x"; "]"
f = "A"
PRINT f = "A   "; f = "A"; f > "A"
g = f
PRINT "["; g; "]"
f = f + "zz"
PRINT "["; f; "]"

TYPE Rec
  nm AS STRING * 5
  n AS INTEGER
END TYPE
DIM r AS Rec, r2 AS Rec
r.nm = "Jo"
r.n = 7
PRINT "["; r.nm; "]"; LEN(r.nm)
DIM a(1 TO 2) AS STRING * 3
a(1) = "x"
a(2) = "y" + CHR$(0)
PRINT "["; a(1); "]"; LEN(a(2)); ASC(MID$(a(2), 2, 1)); ASC(MID$(a(2), 3, 1))

LSET f = "q"
PRINT "["; f; "]"
RSET f = "q"
PRINT "["; f; "]"
SWAP f, g
PRINT "["; f; "]["; g; "]"

READ f
PRINT "["; f; "]"
DATA "rd"
LINE INPUT f
PRINT "["; f; "]"

OPEN "rec.dat" FOR BINARY AS #1
PUT #1, 1, r
f = "k" + CHR$(0) + "m"
PUT #1, , f
GET #1, 1, r2
f = ""
GET #1, , f
CLOSE #1
PRINT "["; r2.nm; "]"; r2.n; LEN(f); ASC(MID$(f, 2, 1)); "["; MID$(f, 3); "]"

f = "ab"
Shout f
PRINT "["; f; "]"
SELECT CASE f
CASE "ab  ": PRINT "whole"
CASE ELSE: PRINT "cut"
END SELECT
PRINT INSTR(f, " "); "["; RTRIM$(f); "]"

SUB Shout (s AS STRING)
  PRINT "["; s; "]"; LEN(s)
  s = s + "!"
END SUB
