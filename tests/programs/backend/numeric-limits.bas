' Integer, unsigned, 64-bit, float and boolean operations and conversions
' at the limits of their types
dim as ulongint u = &hFFFFFFFFFFFFFFFFull
dim as ulongint h = &h8000000000000000ull
dim as longint l = -9223372036854775807ll - 1
dim as double d
dim as single s
dim as ubyte b = 250
dim as short w = -32768
dim as long k = 2147483647
dim as boolean t = true
d = h : print d
d = u : print d
s = h : print s
d = 1.8446744073709550e19 : u = d : print u
d = 9.3e18 : u = d : print u
d = 2.5 : k = d : print k
d = 3.5 : k = d : print k
d = -2.5 : l = d : print l
print u \ 3; u mod 7; h shr 4; l shr 60
print b + 10; w - 1; k + 1
print -w; abs(w); abs(-1.5f); -s
print t; cint(t); not t; t = false
print 7 \ -2; -7 mod 3; 1.0 / 3
print (u > 1); (l < 0); (h >= 1)
dim as ulongint a = 5
print a - 7
