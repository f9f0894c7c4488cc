' Doubles at and above 2^63 converted to ULONGINT, from memory and from
' registers, stored and used in expressions
DIM d(3) AS DOUBLE = {9223372036854775808.0, 9223372036854779904.0, 1.5e19, 18446744073709549568.0}
DIM u AS ULONGINT
FOR k AS INTEGER = 0 TO 3
  u = d(k)
  PRINT u; CULNGINT(d(k) * 1); CULNGINT(d(k) / 2) * 2; u \ 1000
NEXT
DIM s AS SINGLE = 1.5e19
u = s
PRINT u; CULNGINT(s + 0)
