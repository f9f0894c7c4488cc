' Widened values compared: a LONG taken as ULONGINT orders by its 64-bit
' bits, a ULONG taken as LONGINT by its unsigned value, and equalities
' and orderings of values of the narrow type's own range stay as they are.
dim as long a = -1, b = 1
dim as ulong u = 4000000000ul, v = 5
dim as short s = -2
print culngint(a) > 5; culngint(a) < culngint(b); culngint(a) >= 100; culngint(a) = culngint(-1)
print clngint(u) > 5; clngint(u) < clngint(v); clngint(u) > 3999999999; clngint(u) <= -1
print a < 5; clngint(a) < 5; culngint(b) > 0; clngint(a) = -1; culngint(a) <> 0
print culngint(s) > 1000; clngint(s) < 0; culngint(s) = culngint(-2); culngint(clng(s)) < 7
