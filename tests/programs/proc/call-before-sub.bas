' A CALL before the SUB's definition, without DECLARE: numbers written as
' values take the types the definition gives its parameters (suffixes, AS,
' the default SINGLE, BYVAL), variables of those types are passed themselves
' and written back, from module code and from a SUB defined before the callee
TYPE Pt
  x AS INTEGER
  y AS INTEGER
END TYPE
DIM p AS Pt
p.x = 3
n% = 7
v! = 1.5
CALL early
CALL box(1, 2, 10 + n%, 20)
CALL twice(n%)
PRINT n%
CALL many(1, 1.5, 2.5#, n% * 2, LEN("abc"))
CALL many(2, 2, 2, 2, 2)
CALL movept(p, 4)
PRINT p.x; p.y
DIM a(3) AS INTEGER
CALL fill(a(), 9)
PRINT a(0); a(3)
CALL byv(5, v!)
CALL strs("x" + "y", n%)
CALL foo(0, -1, 3)
foo 4, 5, 6
SUB early
  CALL later(42, 2.5)
  CALL later(1, 1)
END SUB
SUB box (x1, y1, x2, y2)
  PRINT x1; y1; x2; y2
END SUB
SUB twice (k AS INTEGER)
  k = k * 2
END SUB
SUB many (a%, b!, c#, d&, e&)
  PRINT a%; b!; c#; d&; e&
END SUB
SUB movept (q AS Pt, dy AS LONG)
  q.y = q.x + dy
END SUB
SUB fill (arr() AS INTEGER, value AS INTEGER)
  FOR i% = 0 TO UBOUND(arr)
    arr(i%) = value
  NEXT
END SUB
SUB later (a&, b#)
  PRINT "later"; a&; b#
END SUB
SUB byv (BYVAL x AS LONG, s AS SINGLE)
  PRINT x; s
END SUB
SUB strs (s$, m%)
  PRINT s$; m%
END SUB
SUB foo (a&, b&, c&)
  PRINT a&; b&; c&
END SUB
