' An argument in its own parentheses is a value: a BYREF parameter gets a
' copy, converted to its type, so the SUB's writes do not reach the
' variable. With CALL and without, for the first argument and later ones,
' variables, elements and strings, after a DECLARE, after the definition
' and before it. After CALL a lone "(n%)" is the argument list; without
' CALL a statement's arguments have no parentheses, so "Twice (n%)" passes a
' value, while "Two(p%, q%)" is still a list.
DECLARE SUB S (d AS DOUBLE)
SUB Two (a AS INTEGER, b AS INTEGER)
  a = a + 1: b = b + 1
END SUB
n% = 3
CALL Twice((n%))
PRINT n%
CALL Twice(n%)
PRINT n%
Twice ((n%))
PRINT n%
Twice (n%)
PRINT n%
CALL Twice (n%)
PRINT n%
x% = 5
CALL S((x%))
S (x%)
p% = 1: q% = 1
Two (p%), q%
PRINT p%; q%
CALL Two((p%), (q%))
PRINT p%; q%
Two p%, (q%)
PRINT p%; q%
Two(p%, q%)
PRINT p%; q%
DIM arr(2) AS INTEGER
arr(1) = 4
CALL Twice((arr(1)))
PRINT arr(1)
CALL Twice(arr(1))
PRINT arr(1)
a$ = "abc"
CALL Excl((a$))
PRINT a$
CALL Excl(a$)
PRINT a$
CALL Later((n%), (a$))
PRINT n%; " "; a$
SUB Twice (k AS INTEGER)
  k = k * 2
END SUB
SUB S (d AS DOUBLE)
  PRINT d
END SUB
SUB Excl (t$)
  t$ = t$ + "!"
END SUB
SUB Later (k AS LONG, t$)
  k = 0: t$ = ""
  PRINT "later"
END SUB
