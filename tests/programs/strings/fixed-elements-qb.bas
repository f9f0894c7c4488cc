' In the qb dialect the elements of STRING * 4 arrays of every kind (static,
' DIM with variable bounds at module level and in a SUB, '$DYNAMIC with
' constant bounds, REDIM, a TYPE field) are exactly 4 characters through
' each statement that writes or measures them, as a static array's are:
' long text is cut (a 100,000 character assignment, a long INPUT and LINE
' INPUT) and nothing is written past an element into the next one or
' beyond the array.
DECLARE SUB Takes (x AS STRING)
DECLARE SUB Inner (k)
DIM SHARED plain AS STRING * 4
n = 3
OPEN "get.dat" FOR BINARY AS #1
src$ = "QRSTUVWXYZ"
PUT #1, 1, src$
DATA "0123456789", "a longer text"

#macro exercise(title, a)
  PRINT title
  RESTORE
  a(1) = "abcdefghij": a(2) = "--": a(3) = STRING$(100000, "y")
  PRINT "["; a(1); "]["; a(2); "]["; a(3); "]"; LEN(a(1)); LEN(a(3))
  LSET a(1) = "a": RSET a(2) = "b"
  PRINT "["; a(1); "]["; a(2); "]"
  MID$(a(1), 3) = "XYZ"
  PRINT "["; a(1); "]["; a(2); "]"
  INPUT a(1), a(2)
  LINE INPUT a(3)
  PRINT "["; a(1); "]["; a(2); "]["; a(3); "]"
  READ a(1), a(3)
  PRINT "["; a(1); "]["; a(2); "]["; a(3); "]"
  GET #1, 1, a(2)
  PRINT "["; a(1); "]["; a(2); "]["; a(3); "]"
  plain = "pq"
  SWAP a(1), a(2)
  SWAP a(3), plain
  PRINT "["; a(1); "]["; a(2); "]["; a(3); "]["; plain; "]"
  Takes a(1)
  PRINT "["; a(1); "]["; a(2); "]"
#endmacro

' REDIM PRESERVE keeps the text and pads the new elements as a static
' array's start; ERASE and the bounds.
#macro resize(title, a)
  PRINT title
  a(1) = "one": a(2) = "second"
  REDIM PRESERVE a(1 TO 5) AS STRING * 4
  PRINT LBOUND(a); UBOUND(a); "["; a(1); "]["; a(2); "]"; LEN(a(5)); ASC(a(5))
  a(5) = "fifth"
  PRINT "["; a(5); "]"
  ERASE a
  PRINT LBOUND(a); UBOUND(a)
#endmacro

TYPE Rec
  f(1 TO 3) AS STRING * 4
END TYPE
DIM r AS Rec

DIM s(1 TO 3) AS STRING * 4
exercise("static", s)
DIM v(1 TO n) AS STRING * 4
exercise("variable bounds", v)
'$DYNAMIC
DIM c(1 TO 3) AS STRING * 4
'$STATIC
exercise("$DYNAMIC", c)
REDIM d(1 TO 3) AS STRING * 4
exercise("REDIM", d)
exercise("field", r.f)
Inner n

DIM fresh(1 TO 5) AS STRING * 4
PRINT "static starts"; LEN(fresh(5)); ASC(fresh(5))
resize("variable bounds", v)
resize("$DYNAMIC", c)
resize("REDIM", d)
CLOSE #1
KILL "get.dat"

SUB Inner (k)
  DIM inside(1 TO k) AS STRING * 4
  exercise("local variable bounds", inside)
  resize("local variable bounds", inside)
END SUB

SUB Takes (x AS STRING)
  PRINT "<"; x; ">"; LEN(x)
  x = "0123456789"
END SUB
