' SGN and ABS keep the width of their operand: a 64-bit SGN shifts as a
' longint, and ABS of a ulongint stays unsigned in compares and arithmetic,
' whether the backend computes them or calls the runtime
dim x as longint = 5, m as longint = -5, z as longint = 0
dim big as longint = 4294967296
print sgn(x) shl 37, sgn(m) shl 37, sgn(z) shl 37
print sgn(big), sgn(-big), sgn(big) * 10000000000
dim uz as ulongint = 18446744073709551615ull
print sgn(uz), sgn(uz) shl 40

dim um as ulongint = 5, uv as ulongint = 30000
print -1 > abs(um), abs(uv) - 40000, abs(um) shl 62
print abs(m), abs(m) shl 40, abs(-big) \ 2

dim b as byte = -3, s as short = -300, l as long = -7
print sgn(b), abs(b), sgn(s) shl 20, abs(s), sgn(l) shl 3, abs(l)
