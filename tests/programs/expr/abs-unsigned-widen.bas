' ABS of an unsigned value keeps its type: widening what NOT makes of it
' afterwards fills the upper bits with zeros, on every target.
dim m as ulong = 2
dim s as ushort = 7
dim r as ulongint
r = culngint(culng(not abs(m)))
print r
r = culngint(culng(abs(m) - 3))
print r
r = culngint(cushort(not abs(s)))
print r
