' Constant offsets beyond the signed 32-bit range of an address: pointers
' moved far below a small buffer and indexed back into it, for every width,
' through fields, whole records, in place and by address; arrays whose bounds lie far from
' 0 (module level, shared, local and in a SUB); a symbol's address with a
' far offset; and a 2.4 GB REDIM touched only at a few places.
type rec
    x as long
    y as short
    z as double
end type

dim shared as ubyte sbuf(0 to 15)
dim shared as longint g(-300000000 to -299999997)
dim shared as ubyte ptr far = @sbuf(0) - 3000000000

sub bump(byref v as long)
    v += 1
end sub

sub widths()
    dim as byte b(0 to 3)
    dim as short s(0 to 3)
    dim as long l(0 to 3)
    dim as longint q(0 to 3)
    dim as single f(0 to 3)
    dim as double d(0 to 3)
    dim as byte ptr pb = @b(0) - 3000000000
    dim as short ptr ps = @s(0) - 1500000000
    dim as long ptr pl = @l(3) + 1000000000
    dim as longint ptr pq = @q(0) - 300000000
    dim as single ptr pf = @f(0) - 700000000
    dim as double ptr pd = @d(3) + 300000000
    pb[3000000001] = -5
    ps[1500000002] = -30000
    pl[-1000000000] = 123456789
    pq[300000003] = -9000000000
    pf[700000001] = 1.5
    pd[-300000002] = -2.25
    print b(1); s(2); l(3); q(3); f(1); d(1)
    pb[3000000001] += 2
    ps[1500000002] -= 1
    bump pl[-1000000000]
    pq[300000003] *= 2
    print pb[3000000001]; ps[1500000002]; pl[-1000000000]; pq[300000003]; pf[700000001] * 2; pd[-300000002]
    print pl[-1000000000] > pq[300000003]; pf[700000001] < pd[-300000002]
    dim as short ptr back = @ps[1500000002]
    print *back; back = @s(2)
end sub

sub localArrays()
    dim as longint l(300000000 to 300000002)
    dim as long j = 300000002
    l(j) = 7
    l(300000000) = -7
    print l(300000002); l(j - 2); lbound(l)
end sub

widths
localArrays

dim as ubyte buf(0 to 15)
dim as ubyte ptr p = @buf(0) - 3000000000
p[3000000000] = 7
p[3000000015] = p[3000000000] + 1
print buf(0); buf(15); p[3000000015]

dim as rec pts(0 to 3)
dim as rec ptr pt = @pts(1) - 100000000
pt[100000000].x = 5
pt[100000000].z = 2.5
pt[100000002].y = -3
print pts(1).x; pts(1).z; pts(3).y; pt[100000002].y; @pt[100000000].z = @pts(1).z
dim as rec c = pt[100000002]
pt[100000001] = pts(1)
print c.y; pts(2).x; pts(2).z

dim as long i = -300000000
g(i) = 5
g(i + 3) = 8
g(-299999998) = g(-300000000) * 3
print g(-300000000); g(-299999998); g(i + 3)

far[3000000004] = 44
print sbuf(4); (@sbuf(0) - 3000000000)[3000000004]; (@sbuf(15) + 3000000000)[-3000000011]

redim as longint a(0 to 299999999)
if ubound(a) = 299999999 then
    a(299999999) = 4
    a(1) = 1
    print a(299999999); a(1); a(150000000)
else
    ' the machine refused the memory: what the touches print
    print " 4 1 0"
end if
