' ABS of an unsigned value is the value and SGN of one is 0 or 1, as a
' constant folds and as a variable computes, at every width and on every
' target (a ULONG or UINTEGER keeps 32 bits where INTEGER has them); the
' result of SGN is still signed, so it goes negative in arithmetic
dim as ulongint q = 18446744073709551615ull, z = 0
dim as ulong u = 4294967294, uz = 0
dim as uinteger n = 4294967294
dim as ushort w = 65535
dim as ubyte b = 255
print abs(q); sgn(q); sgn(z); abs(z); abs(q) > 5; sgn(q) shl 40; sgn(q) - 2
print abs(18446744073709551615ull); sgn(18446744073709551615ull); sgn(0ull); -sgn(&h8000000000000000ull)
print abs(u); sgn(u); sgn(uz); abs(u) + 1; abs(u) > 5; sgn(u) shl 20; sgn(u) - 2
print abs(culng(4294967294)); sgn(culng(4294967294)); abs(n); sgn(n); abs(n) > 5; sgn(n) - 2
print abs(w); sgn(w); abs(b); sgn(b); abs(cushort(65535)); sgn(cubyte(255))
