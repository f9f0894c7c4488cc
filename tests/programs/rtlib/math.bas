' 64-bit division and remainder (through the C compiler's support routines
' on the 32-bit target), SGN, FIX, FRAC, ABS, RND after RANDOMIZE, powers.
DIM a AS LONGINT = 10000000000
DIM b AS LONGINT = -3
PRINT a \ b; a MOD b; a * b
DIM u AS ULONGINT = 18000000000000000000
PRINT u \ 7; u MOD 7
PRINT SGN(-2.5); FIX(-2.7); FRAC(2.25); ABS(-3)
RANDOMIZE 1
DIM r AS DOUBLE = RND
PRINT r >= 0 AND r < 1
PRINT 2 ^ 10; SQR(16)
