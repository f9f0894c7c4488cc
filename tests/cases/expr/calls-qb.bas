' CALL in the qb dialect: an undeclared procedure is declared on the spot,
' its text arguments making STRING parameters that a number cannot fill
DECLARE SUB s(a AS INTEGER)
CALL s(1)
CALL undeclared(a$, b)
CALL undeclared(1, 2)
CALL s
