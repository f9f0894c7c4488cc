' FIELD = n caps the alignment of a structure with bitfields as it does
' for one without: its size is padded to a multiple of n only, and a field
' of it in an unpacked structure still aligns as its widest member does
type T4 field = 4
    a as ulongint
    b : 4 as ulong
end type
type T2 field = 2
    a as ulongint
    b : 4 as ulong
    c : 9 as ulong
end type
type T1 field = 1
    b : 3 as ubyte
    a as ulongint
end type
' the same layouts without bitfields
type N4 field = 4
    a as ulongint
    b as ulong
end type
type N2 field = 2
    a as ulongint
    b as ulong
end type
type N1 field = 1
    b as ubyte
    a as ulongint
end type
type Outer
    c as byte
    t as T4
    d as byte
    u as T2
    e as byte
    v as T1
end type
type OuterN
    c as byte
    t as N4
    d as byte
    u as N2
    e as byte
    v as N1
end type
type Packed field = 1
    c as byte
    t as T4
end type
print sizeof(T4); sizeof(T2); sizeof(T1)
print sizeof(Outer) = sizeof(OuterN); offsetof(Outer, t) = offsetof(OuterN, t); _
    offsetof(Outer, u) = offsetof(OuterN, u); offsetof(Outer, v) = offsetof(OuterN, v)
print sizeof(Packed); offsetof(Packed, t)
dim o as Outer
o.t.a = &h123456789ull
o.t.b = 9
o.u.b = 5
o.u.c = 300
o.v.b = 6
o.v.a = 77
o.d = -1
o.e = -2
print hex(o.t.a); o.t.b; o.u.b; o.u.c; o.v.b; o.v.a; o.d; o.e
dim arr(2) as T4
arr(1).b = 15
arr(2).a = 5
print cast(ubyte ptr, @arr(2)) - cast(ubyte ptr, @arr(0)); arr(1).b; arr(2).a; arr(0).b
dim p as Packed
p.c = 3
p.t.b = 7
p.t.a = 1
print p.c; p.t.b; p.t.a
