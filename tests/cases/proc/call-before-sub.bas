' A SUB called before its definition: a variable of another type than its
' parameter, an array of another element type, a number where it takes a
' string. A variable passed BYVAL is converted, and a SUB called only from
' another module keeps the arguments as they are.
n% = 1
DIM a(3) AS SINGLE
CALL f1(n%)
CALL f2(a())
CALL f3(n%, 2)
CALL f4(n%)
CALL elsewhere(n%, 2.5)
SUB f1 (x&)
END SUB
SUB f2 (arr() AS INTEGER)
END SUB
SUB f3 (s$, BYVAL k AS INTEGER)
END SUB
SUB f4 (BYVAL x AS LONG)
END SUB
