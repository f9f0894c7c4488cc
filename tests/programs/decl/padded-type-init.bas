' Initialised shared and STATIC structures whose types end in padding
' (a short after a long, a byte after a double), nested, in arrays, beside
' strings and a packed type
type inner
    a as long
    b as short
end type
type outer
    c as byte
    i as inner
    d as byte
end type
type withstr
    k as byte
    s as zstring * 5
    n as double
    e as byte
end type
type packed field = 1
    a as byte
    b as long
    c as short
end type
type tail8
    x as double
    y as byte
end type
dim shared pair as inner = (7, -3)
dim shared o as outer = (1, (2, 3), 4)
dim shared arr(1 to 2) as inner = {(10, 11), (12, 13)}
dim shared ws as withstr = (5, "abc", 2.5, 9)
dim shared pk as packed = (1, 2, 3)
dim shared t8(0 to 1) as tail8 = {(1.5, 2), (3.5, 4)}
dim shared oarr(0 to 1) as outer = {(1, (2, 3), 4), (5, (6, 7), 8)}
print pair.a; pair.b
print o.c; o.i.a; o.i.b; o.d
print arr(1).a; arr(1).b; arr(2).a; arr(2).b
print ws.k; ws.s; ws.n; ws.e
print pk.a; pk.b; pk.c; sizeof(packed)
print t8(0).x; t8(0).y; t8(1).x; t8(1).y
print oarr(1).c; oarr(1).i.a; oarr(1).i.b; oarr(1).d
sub t()
    static q as outer = (21, (22, 23), 24)
    static qa(0 to 1) as inner = {(31, 32), (33, 34)}
    q.d += 1
    print q.c; q.i.a; q.i.b; q.d; qa(1).b
end sub
t() : t()
