function mix(byval a as integer, byval b as double, byval c as longint, byval d as short, byval e as ubyte, byval f as single) as double
    return a + b * 2 + c * 3 + d * 5 + e * 7 + f * 11
end function

dim as longint q = 123456789012
dim as ulongint u = 18446744073709551615
dim as double d = 3.75
dim as integer i = -7
dim as single s = 1.5
print q * 3, q \ 7, q mod 1000
print u, u shr 1, q shl 3
print d * i, int(-d), fix(-d), frac(d)
print cint(2.5), cint(3.5), clng(-2.5)
print sqr(16), abs(i), sgn(i), sgn(d)
print mix(1, 2.5, q, 4, 200, s)
for k as integer = 0 to 5
    select case as const k
    case 0: print "zero";
    case 2, 3: print "two-three";
    case 5: print "five";
    case else: print "other";
    end select
next
print
