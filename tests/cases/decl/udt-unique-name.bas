' A TYPE with methods keeps its name: a procedure or constant declared after
' it under that name (names are case-insensitive) is a duplicate, and one
' declared before it is reported at END TYPE. A variable may share the name.
TYPE Big
  DECLARE CONSTRUCTOR(BYVAL n AS INTEGER)
  v AS INTEGER
END TYPE
CONSTRUCTOR Big(BYVAL n AS INTEGER)
  v = n
END CONSTRUCTOR
FUNCTION big(BYVAL n AS INTEGER) AS Big
  RETURN Big(n * 2)
END FUNCTION
SUB BIG()
END SUB
CONST big = 3
DIM b AS Big = Big(1)
TYPE Plain
  v AS INTEGER
END TYPE
FUNCTION plain() AS INTEGER
  RETURN 1
END FUNCTION
FUNCTION shape() AS INTEGER
  RETURN 1
END FUNCTION
TYPE Shape
  DECLARE SUB show()
  v AS INTEGER
END TYPE
