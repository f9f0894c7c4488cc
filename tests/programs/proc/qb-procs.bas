' Procedures of this dialect: types from suffixes and DEFxxx, parameters by reference.
DEFINT A-Z
DECLARE FUNCTION twice$ (s$)
DECLARE SUB addone (n)
CONST greeting$ = "hi"
DIM total
total = 41
addone total
PRINT total
PRINT twice$(greeting$)
FUNCTION twice$ (s$)
    twice$ = s$ + s$
END FUNCTION
SUB addone (n)
    n = n + 1
END SUB
