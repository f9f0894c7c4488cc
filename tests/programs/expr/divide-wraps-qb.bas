' Without promotion each width divides in its own type: the smallest value
' by -1 is itself, the remainder 0, for every signed width; 64-bit integers
' (file lengths and positions too) divide in place on 64-bit code and
' through the helpers on 32-bit code.
FUNCTION DivL& (a AS LONG, b AS LONG)
    DivL& = a \ b
END FUNCTION
FUNCTION ModQ (a AS __LONGINT, b AS __LONGINT) AS __LONGINT
    ModQ = a MOD b
END FUNCTION

DIM a AS LONG, m AS LONG, s AS INTEGER, sm AS INTEGER, b AS __BYTE, bm AS __BYTE
DIM c AS __LONGINT, n AS __LONGINT, u AS __ULONGINT, v AS __ULONGINT
a = -2147483647 - 1: m = -1: s = -32767 - 1: sm = -1: b = -127 - 1: bm = -1
c = -9223372036854775807 - 1: n = -1
PRINT a \ m; a MOD m; s \ sm; s MOD sm; b \ bm; b MOD bm; c \ n; c MOD n
PRINT a \ -1; s \ -1; b \ -1; c \ -1; DivL&(a, m); ModQ(c, n)
a = a \ m: s = s \ sm: b = b \ bm: c = c \ n
PRINT a; s; b; c
c = 1234567890123: n = 1000
u = 18446744073709551615: v = 10
PRINT c \ n; c MOD n; c \ 7; c MOD 7; u \ v; u MOD v; u \ u; u MOD 3
OPEN "lengths.bin" FOR BINARY AS #1
PUT #1, 1300, b
GET #1, 601, b
PRINT (LOF(1) - 1) \ 512; LOF(1) MOD 512; LOC(1) \ 512; LOC(1) MOD 512; SEEK(1) \ 2; SEEK(1) MOD 7
CLOSE #1
KILL "lengths.bin"
