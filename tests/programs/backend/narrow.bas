' byte, short and unsigned operands at their limits
dim as byte b = -128, c = 3
dim as ubyte ub = 200, uc = 100
dim as short s = -32768, t = 7
dim as ushort us = 65000, ut = 1000
dim as long l = -1000000
dim as ulong ul = 4000000000
print b * c; b \ c; -b; abs(b); b / c
print ub * uc; ub \ uc; -ub; ub > uc; ub < uc; cbyte(ub) < cbyte(uc)
print s * t; s \ t; -s; abs(s + 1); s mod t
print us * ut; us \ ut; us > ut; -us; cshort(us) < cshort(ut)
print l shr 4; l shl 3; ul shr 4; clng(ul) shr 4
print ul > 1ul; cast(long, ul) > 1
