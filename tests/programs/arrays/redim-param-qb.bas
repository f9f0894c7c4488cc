' REDIM of an array parameter in the qb dialect: the caller's dynamic array
' takes the new bounds, with suffixed and DEFINT-typed parameters
DEFINT A-Z
SUB grow (a())
  REDIM PRESERVE a(5)
  a(5) = 55
END SUB
SUB grow2 (b&())
  REDIM b&(3)
  b&(3) = 33
END SUB
REDIM x(2)
x(1) = 1
grow x()
PRINT UBOUND(x); x(1); x(5)
REDIM y&(1)
grow2 y&()
PRINT UBOUND(y&); y&(3)
