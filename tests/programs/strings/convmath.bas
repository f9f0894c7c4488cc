' Conversion functions, IIF, the math functions, LEN and SIZEOF
dim as double d = -2.7
dim as integer i = 7
dim as string s = "hello"
dim as string * 10 f
dim as zstring * 10 z = "abc"
print abs(d); sgn(d); fix(d); int(d); frac(-2.5)
print sqr(16); cint(2.5); cint(3.5); clng(-1.5); cdbl(i) / 2
dim as long big = 70000, neg = -1
print cbyte(big); cubyte(neg); cshort(big); cushort(neg)
print iif(i > 5, "big", "small"); iif(i < 5, 1, 2)
print len(s); len("abc"); sizeof(double); len(f); len(z); sizeof(f); sizeof(z)
print len(string * 10); len(zstring * 10); sizeof(long)
print atan2(1, 1) * 4; exp(0); log(1)
print cint<8>(200); cuint<16>(-1); csign(culng(5)); cunsg(clng(-1))
