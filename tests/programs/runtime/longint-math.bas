' 64-bit division and remainder (compiler-support routines on 32-bit code) and powers.
DIM a AS LONGINT = 10000000000
DIM b AS LONGINT = -3
DIM u AS ULONGINT = 18446744073709551615
PRINT a \ b; a MOD 7; u \ 10; u MOD 10
DIM x AS DOUBLE = 2
PRINT x ^ 10; 2 ^ 0.5
