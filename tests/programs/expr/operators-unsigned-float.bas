' Unsigned quotients, remainders, shifts and compares; float compares; EQV
' and IMP; truth values between booleans and integers; an array declared in
' a loop body on every pass
DIM a AS ULONG = 4000000000
DIM b AS ULONG = 3
PRINT a \ b; a MOD b; a SHR 1; (a > b); (a < b)
DIM s AS LONG = -8
PRINT s \ 3; s MOD 3; s SHR 1; (s < 3)
DIM x AS DOUBLE = 0.5, y AS DOUBLE = 1.5
PRINT (x < y); (x = y); (x <> y); (x >= y); (y > x)
DIM f AS SINGLE = 0.1
PRINT (f < 0.2); f * 10
PRINT (5 EQV 3); (0 IMP 7); (-1 IMP 0); (12 EQV 12)
DIM t AS BOOLEAN = (x < y)
DIM n AS INTEGER = t
PRINT n
DIM k AS INTEGER = 2
t = k
n = t
PRINT n
t = 0
n = t
PRINT n
DIM total AS LONG
FOR i AS INTEGER = 1 TO 200000
  DIM buf(63) AS LONG
  buf(i AND 63) = i
  total = total + buf(i AND 63) MOD 7
NEXT
PRINT total
