' REDIM to bounds whose element count or byte count no block can have is
' the out-of-memory error (ERR 4, the array as it was): the widest range
' must not wrap to an empty count and pass as one element.
redim a(1 to 3) as byte
a(2) = 7
dim as integer lo = -2147483648, hi = 2147483647
if sizeof(integer) = 8 then lo = &h8000000000000000 : hi = &h7FFFFFFFFFFFFFFF
redim a(lo to hi)
print "full range"; err; lbound(a); ubound(a); a(2)
redim b(1 to hi) as long
print "bytes"; err; ubound(b)
redim c(1 to hi \ 2, 1 to 4) as byte
print "two dimensions"; err; ubound(c, 1)
redim preserve a(lo to hi)
print "preserve"; err; ubound(a); a(2)
' Far from zero both bounds are still fine.
redim d(hi - 2 to hi) as long
d(hi) = 5
redim preserve d(hi - 3 to hi) as long
print "far"; err; d(hi); lbound(d) - hi
redim e(lo to lo + 1) as long
e(lo + 1) = 6
print "low"; err; e(lo + 1)
