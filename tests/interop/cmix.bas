' configs: gcc-linux-x86_64 gas64-linux-x86_64 gcc-linux-x86_64-O2
' A BASIC module and a C file calling each other: structures of every
' register class and in memory both ways, many mixed arguments, variadic C
' routines with doubles, a variadic list handed to C and one taken from it,
' and C calling back into BASIC
type LS3
    a as long
    b(0 to 2) as single
end type
type L3S
    a(0 to 2) as long
    b as single
end type
type DI
    d as double
    i as longint
end type
type ID
    i as longint
    d as double
end type
type DD
    x as double
    y as double
end type
type SSS
    a as single
    b as single
    c as single
end type
type BD field = 1
    a as byte
    d as double
end type
type BS field = 1
    a as byte
    s as single
end type
type HS field = 1
    a as short
    s as single
end type
type LD field = 1
    a as long
    d as double
end type
type Big
    v(0 to 4) as longint
end type

' each callback doubles what it gets; C adds one afterwards
function bLS3 cdecl(byval v as LS3) as LS3
    v.a *= 2: v.b(0) *= 2: v.b(1) *= 2: v.b(2) *= 2
    return v
end function
function bL3S cdecl(byval v as L3S) as L3S
    v.a(0) *= 2: v.a(1) *= 2: v.a(2) *= 2: v.b *= 2
    return v
end function
function bDI cdecl(byval v as DI) as DI
    v.d *= 2: v.i *= 2
    return v
end function
function bID cdecl(byval v as ID) as ID
    v.i *= 2: v.d *= 2
    return v
end function
function bDD cdecl(byval v as DD) as DD
    v.x *= 2: v.y *= 2
    return v
end function
function bSSS cdecl(byval v as SSS) as SSS
    v.a *= 2: v.b *= 2: v.c *= 2
    return v
end function
function bBD cdecl(byval v as BD) as BD
    v.a *= 2: v.d *= 2
    return v
end function
function bBS cdecl(byval v as BS) as BS
    v.a *= 2: v.s *= 2
    return v
end function
function bHS cdecl(byval v as HS) as HS
    v.a *= 2: v.s *= 2
    return v
end function
function bLD cdecl(byval v as LD) as LD
    v.a *= 2: v.d *= 2
    return v
end function
function bBig cdecl(byval v as Big) as Big
    v.v(0) *= 2: v.v(4) *= 2
    return v
end function

declare function c_LS3 cdecl alias "c_LS3" (byval v as LS3, byval cb as function cdecl(byval as LS3) as LS3) as LS3
declare function c_L3S cdecl alias "c_L3S" (byval v as L3S, byval cb as function cdecl(byval as L3S) as L3S) as L3S
declare function c_DI cdecl alias "c_DI" (byval v as DI, byval cb as function cdecl(byval as DI) as DI) as DI
declare function c_ID cdecl alias "c_ID" (byval v as ID, byval cb as function cdecl(byval as ID) as ID) as ID
declare function c_DD cdecl alias "c_DD" (byval v as DD, byval cb as function cdecl(byval as DD) as DD) as DD
declare function c_SSS cdecl alias "c_SSS" (byval v as SSS, byval cb as function cdecl(byval as SSS) as SSS) as SSS
declare function c_BD cdecl alias "c_BD" (byval v as BD, byval cb as function cdecl(byval as BD) as BD) as BD
declare function c_BS cdecl alias "c_BS" (byval v as BS, byval cb as function cdecl(byval as BS) as BS) as BS
declare function c_HS cdecl alias "c_HS" (byval v as HS, byval cb as function cdecl(byval as HS) as HS) as HS
declare function c_LD cdecl alias "c_LD" (byval v as LD, byval cb as function cdecl(byval as LD) as LD) as LD
declare function c_Big cdecl alias "c_Big" (byval v as Big, byval cb as function cdecl(byval as Big) as Big) as Big

dim ls3 as LS3: ls3.a = 3: ls3.b(0) = 1.5: ls3.b(1) = -2: ls3.b(2) = 0.25
ls3 = c_LS3(ls3, @bLS3)
print "LS3"; ls3.a; ls3.b(0); ls3.b(1); ls3.b(2)
dim l3s as L3S: l3s.a(0) = 1: l3s.a(1) = -5: l3s.a(2) = 7: l3s.b = 2.5
l3s = c_L3S(l3s, @bL3S)
print "L3S"; l3s.a(0); l3s.a(1); l3s.a(2); l3s.b
dim di as DI: di.d = 1.25: di.i = -3000000000ll
di = c_DI(di, @bDI)
print "DI"; di.d; di.i
dim id as ID: id.i = 4000000000ll: id.d = -0.5
id = c_ID(id, @bID)
print "ID"; id.i; id.d
dim dd as DD: dd.x = 0.75: dd.y = 100.5
dd = c_DD(dd, @bDD)
print "DD"; dd.x; dd.y
dim sss as SSS: sss.a = 1: sss.b = 2.5: sss.c = -3
sss = c_SSS(sss, @bSSS)
print "SSS"; sss.a; sss.b; sss.c
dim bd as BD: bd.a = -7: bd.d = 9.5
bd = c_BD(bd, @bBD)
print "BD"; bd.a; bd.d
dim bs as BS: bs.a = 11: bs.s = 0.5
bs = c_BS(bs, @bBS)
print "BS"; bs.a; bs.s
dim hs as HS: hs.a = -300: hs.s = 6.25
hs = c_HS(hs, @bHS)
print "HS"; hs.a; hs.s
dim ld as LD: ld.a = 123456: ld.d = -1.75
ld = c_LD(ld, @bLD)
print "LD"; ld.a; ld.d
dim big as Big: big.v(0) = 10: big.v(4) = -20
big = c_Big(big, @bBig)
print "Big"; big.v(0); big.v(4)

' many arguments of both kinds, in both directions
declare function c_many cdecl alias "c_many" (byval a as long, byval b as double, byval c as longint, _
    byval d as single, byval e as long, byval f as double, byval g as long, byval h as double, _
    byval i as long, byval j as double, byval k as long, byval l as double, byval m as long, _
    byval n as single, byval o as double, byval s as LS3, byval t as DI, byval u as Big, _
    byval p as BD) as double
function b_many cdecl(byval a as long, byval b as double, byval c as longint, _
    byval d as single, byval e as long, byval f as double, byval g as long, byval h as double, _
    byval i as long, byval j as double, byval k as long, byval l as double, byval m as long, _
    byval n as single, byval o as double, byval s as LS3, byval t as DI, byval u as Big, _
    byval p as BD) as double
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j + 11 * k _
        + 12 * l + 13 * m + 14 * n + 15 * o + 16 * s.a + 17 * s.b(2) + 18 * t.d + 19 * t.i _
        + 20 * u.v(0) + 21 * u.v(4) + 22 * p.a + 23 * p.d
end function
declare function c_call_many cdecl alias "c_call_many" (byval fn as any ptr) as double

dim s as LS3: s.a = 1: s.b(0) = 0.5: s.b(1) = 1.5: s.b(2) = 2.5
dim t as DI: t.d = 3.25: t.i = 4
dim u as Big: u.v(0) = 5: u.v(1) = 6: u.v(2) = 7: u.v(3) = 8: u.v(4) = 9
dim p as BD: p.a = -2: p.d = 0.125
print c_many(1, 2.5, 3, 4.5, 5, 6.5, 7, 8.5, 9, 10.5, 11, 12.5, 13, 14.5, 15.5, s, t, u, p)
print c_call_many(@b_many)

' variadic routines of the C library, with doubles and a promoted single
declare function snprintf cdecl alias "snprintf" (byval s as zstring ptr, byval n as uinteger, _
    byval f as zstring ptr, ...) as long
declare function vsnprintf cdecl alias "vsnprintf" (byval s as zstring ptr, byval n as uinteger, _
    byval f as zstring ptr, byval args as cva_list) as long
dim buf as zstring * 200
dim half as single = 0.5
snprintf(@buf, 200, "%d %.3f %s %.2f %lld", 5, 2.5, "x", half, 1234567890123ll)
print buf

' a list of this procedure's own arguments read by C
function fmt cdecl(byval f as zstring ptr, ...) as string
    dim args as cva_list
    dim text as zstring * 200
    cva_start(args, f)
    vsnprintf(@text, 200, f, args)
    cva_end(args)
    return text
end function
print fmt("%g %g %g %g %g %g %g %g %g %g", 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5)
print fmt("%d %d %d %d %d %d %d|%s", 1, 2, 3, 4, 5, 6, 7, "end")

' a list made by C and read here
function b_sum_list cdecl alias "b_sum_list" (byval n as long, byval args as cva_list) as longint
    dim total as longint
    for k as long = 1 to n
        total += cva_arg(args, longint)
        total += cva_arg(args, double) * 2
    next
    return total
end function
declare function c_sum cdecl alias "c_sum" (byval n as long, ...) as longint
print c_sum(6, 1ll, 0.5, 2ll, 1.5, 3ll, 2.5, 4ll, 3.5, 5ll, 4.5, 6ll, 5.5)

' C calling a BASIC comparison through qsort
function cmplong cdecl(byval a as any ptr, byval b as any ptr) as long
    return *cast(long ptr, a) - *cast(long ptr, b)
end function
declare sub qsort cdecl alias "qsort" (byval base as any ptr, byval n as uinteger, _
    byval size as uinteger, byval cmp as function cdecl(byval as any ptr, byval as any ptr) as long)
dim nums(0 to 6) as long = {42, -1, 17, 0, 99, -50, 3}
qsort(@nums(0), 7, sizeof(long), @cmplong)
for k as long = 0 to 6
    print nums(k);
next
print
