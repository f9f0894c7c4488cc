' REDIM by a field's bare name: a field of fixed bounds is no var-len array,
' and outside a method the name is no field at all.
TYPE T
  f(2) AS INTEGER
  a(ANY) AS INTEGER
  DECLARE SUB fixed()
END TYPE
SUB T.fixed()
  REDIM f(4)
  REDIM f(4) AS INTEGER
END SUB
SUB plain()
  REDIM a(3)
END SUB
