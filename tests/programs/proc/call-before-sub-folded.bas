' A CALL before the SUB's definition whose argument is an expression that
' folds back to a variable ("x% + 0", "x% * 1", "0 + x%") passes a value:
' converted to the parameter's type, and the SUB's writes to its parameter
' do not reach the variable. "x% * 2" and the variable itself for contrast.
x% = 3
CALL S(x% + 0)
CALL S(x% * 1)
S 0 + x%
CALL S(x% * 2)
CALL Bump(x% + 0)
CALL Bump(1 * x%)
PRINT x%
CALL Bump(x%)
PRINT x%
y& = 7
CALL S(y& - 0)
SUB S (d AS DOUBLE)
  PRINT d / 2
END SUB
SUB Bump (k AS INTEGER)
  k = k + 100
END SUB
