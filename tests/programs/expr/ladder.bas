' The expression ladder at run time: precedence with variables, ANDALSO and
' ORELSE evaluating their right operand only when it decides, and string
' temporaries made before a short-circuit still alive after it
FUNCTION side(BYVAL n AS INTEGER) AS INTEGER
    PRINT "side"; n
    RETURN n
END FUNCTION
FUNCTION bang(BYVAL s AS STRING) AS STRING
    RETURN s + "!"
END FUNCTION
DIM a AS INTEGER = 2, b AS INTEGER = 3, c AS INTEGER = 4
PRINT a + b * c; (a + b) * c; a - b - c; a ^ b ^ 2; -a ^ 2
PRINT a * b \ c; 17 MOD a + b; a SHL b + 1; a < b = -1
PRINT NOT a = b; NOT a AND b; a OR b AND 0; a XOR b OR c
PRINT 0 ANDALSO side(1)
PRINT 1 ANDALSO side(2)
PRINT 1 ORELSE side(3)
PRINT 0 ORELSE side(0)
DIM s AS STRING = "ab"
DIM t AS STRING
t = bang(s) + bang(s) & (a ANDALSO side(5)) & bang(s)
PRINT t
t = bang("x") & (bang(s) = "ab!" ORELSE side(6))
PRINT t
