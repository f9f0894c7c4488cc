' configs: gcc-linux gcc-linux-x86_64 gas-linux gas-linux-sse llvm-linux llvm-linux-x86_64 gas64-linux-x86_64 gcc-linux-O2 gcc-linux-x86_64-O2 llvm-linux-O2 llvm-linux-x86_64-O2
' Structures passed and returned by value between BASIC and C, both ways:
' BASIC calls C's make, sum and twice; C calls BASIC's twice and the
' procedures that find too few registers left for their structure
type S1
    a as long
    f(0 to 2) as single
end type
type S2
    a(0 to 2) as long
    f as single
end type
type S3 field = 1
    b as byte
    d as double
end type
type S4
    d as double
    i as integer
end type
type S5
    x as single
    y as single
end type
type S6
    x as double
    y as double
end type
type S7
    r as ubyte
    g as ubyte
    b as ubyte
end type
type S8
    v(0 to 2) as double
end type
type S9
    s as short
    d as double
end type
type S10
    union
        d as double
        i as longint
    end union
    f as single
end type
type S11
    x as single
end type
type S12
    a as long
    b as long
    c as long
    d as long
end type
declare function c_make_S1 cdecl alias "c_make_S1" (byval k as long) as S1
declare function c_sum_S1 cdecl alias "c_sum_S1" (byval s as S1) as double
declare function c_twice_S1 cdecl alias "c_twice_S1" (byval s as S1) as S1
declare function c_back_S1 cdecl alias "c_back_S1" (byval k as long) as double
declare function c_make_S2 cdecl alias "c_make_S2" (byval k as long) as S2
declare function c_sum_S2 cdecl alias "c_sum_S2" (byval s as S2) as double
declare function c_twice_S2 cdecl alias "c_twice_S2" (byval s as S2) as S2
declare function c_back_S2 cdecl alias "c_back_S2" (byval k as long) as double
declare function c_make_S3 cdecl alias "c_make_S3" (byval k as long) as S3
declare function c_sum_S3 cdecl alias "c_sum_S3" (byval s as S3) as double
declare function c_twice_S3 cdecl alias "c_twice_S3" (byval s as S3) as S3
declare function c_back_S3 cdecl alias "c_back_S3" (byval k as long) as double
declare function c_make_S4 cdecl alias "c_make_S4" (byval k as long) as S4
declare function c_sum_S4 cdecl alias "c_sum_S4" (byval s as S4) as double
declare function c_twice_S4 cdecl alias "c_twice_S4" (byval s as S4) as S4
declare function c_back_S4 cdecl alias "c_back_S4" (byval k as long) as double
declare function c_make_S5 cdecl alias "c_make_S5" (byval k as long) as S5
declare function c_sum_S5 cdecl alias "c_sum_S5" (byval s as S5) as double
declare function c_twice_S5 cdecl alias "c_twice_S5" (byval s as S5) as S5
declare function c_back_S5 cdecl alias "c_back_S5" (byval k as long) as double
declare function c_make_S6 cdecl alias "c_make_S6" (byval k as long) as S6
declare function c_sum_S6 cdecl alias "c_sum_S6" (byval s as S6) as double
declare function c_twice_S6 cdecl alias "c_twice_S6" (byval s as S6) as S6
declare function c_back_S6 cdecl alias "c_back_S6" (byval k as long) as double
declare function c_make_S7 cdecl alias "c_make_S7" (byval k as long) as S7
declare function c_sum_S7 cdecl alias "c_sum_S7" (byval s as S7) as double
declare function c_twice_S7 cdecl alias "c_twice_S7" (byval s as S7) as S7
declare function c_back_S7 cdecl alias "c_back_S7" (byval k as long) as double
declare function c_make_S8 cdecl alias "c_make_S8" (byval k as long) as S8
declare function c_sum_S8 cdecl alias "c_sum_S8" (byval s as S8) as double
declare function c_twice_S8 cdecl alias "c_twice_S8" (byval s as S8) as S8
declare function c_back_S8 cdecl alias "c_back_S8" (byval k as long) as double
declare function c_make_S9 cdecl alias "c_make_S9" (byval k as long) as S9
declare function c_sum_S9 cdecl alias "c_sum_S9" (byval s as S9) as double
declare function c_twice_S9 cdecl alias "c_twice_S9" (byval s as S9) as S9
declare function c_back_S9 cdecl alias "c_back_S9" (byval k as long) as double
declare function c_make_S10 cdecl alias "c_make_S10" (byval k as long) as S10
declare function c_sum_S10 cdecl alias "c_sum_S10" (byval s as S10) as double
declare function c_twice_S10 cdecl alias "c_twice_S10" (byval s as S10) as S10
declare function c_back_S10 cdecl alias "c_back_S10" (byval k as long) as double
declare function c_make_S11 cdecl alias "c_make_S11" (byval k as long) as S11
declare function c_sum_S11 cdecl alias "c_sum_S11" (byval s as S11) as double
declare function c_twice_S11 cdecl alias "c_twice_S11" (byval s as S11) as S11
declare function c_back_S11 cdecl alias "c_back_S11" (byval k as long) as double
declare function c_make_S12 cdecl alias "c_make_S12" (byval k as long) as S12
declare function c_sum_S12 cdecl alias "c_sum_S12" (byval s as S12) as double
declare function c_twice_S12 cdecl alias "c_twice_S12" (byval s as S12) as S12
declare function c_back_S12 cdecl alias "c_back_S12" (byval k as long) as double
declare function c_late_ints cdecl alias "c_late_ints" (byval a as long, byval b as long, byval c as long, byval d as long, byval e as long, byval s as S12) as double
declare function c_late_sse cdecl alias "c_late_sse" (byval a as double, byval b as double, byval c as double, byval d as double, byval e as double, byval f as double, byval g as double, byval s as S6) as double
declare function c_back_late cdecl alias "c_back_late" (byval k as long) as double

function bas_twice_S1 cdecl alias "bas_twice_S1" (byval s as S1) as S1
    s.a *= 2 : s.f(0) *= 2 : s.f(1) *= 2 : s.f(2) *= 2
    return s
end function
function bas_sum_S1(byval s as S1) as double
    return s.a + s.f(0) * 10 + s.f(1) * 100 + s.f(2) * 1000
end function
function bas_twice_S2 cdecl alias "bas_twice_S2" (byval s as S2) as S2
    s.a(0) *= 2 : s.a(1) *= 2 : s.a(2) *= 2 : s.f *= 2
    return s
end function
function bas_sum_S2(byval s as S2) as double
    return s.a(0) + s.a(1) * 10 + s.a(2) * 100 + s.f * 1000
end function
function bas_twice_S3 cdecl alias "bas_twice_S3" (byval s as S3) as S3
    s.b *= 2 : s.d *= 2
    return s
end function
function bas_sum_S3(byval s as S3) as double
    return s.b + s.d * 10
end function
function bas_twice_S4 cdecl alias "bas_twice_S4" (byval s as S4) as S4
    s.d *= 2 : s.i *= 2
    return s
end function
function bas_sum_S4(byval s as S4) as double
    return s.d + s.i * 10
end function
function bas_twice_S5 cdecl alias "bas_twice_S5" (byval s as S5) as S5
    s.x *= 2 : s.y *= 2
    return s
end function
function bas_sum_S5(byval s as S5) as double
    return s.x + s.y * 10
end function
function bas_twice_S6 cdecl alias "bas_twice_S6" (byval s as S6) as S6
    s.x *= 2 : s.y *= 2
    return s
end function
function bas_sum_S6(byval s as S6) as double
    return s.x + s.y * 10
end function
function bas_twice_S7 cdecl alias "bas_twice_S7" (byval s as S7) as S7
    s.r *= 2 : s.g *= 2 : s.b *= 2
    return s
end function
function bas_sum_S7(byval s as S7) as double
    return s.r + s.g * 10 + s.b * 100
end function
function bas_twice_S8 cdecl alias "bas_twice_S8" (byval s as S8) as S8
    s.v(0) *= 2 : s.v(1) *= 2 : s.v(2) *= 2
    return s
end function
function bas_sum_S8(byval s as S8) as double
    return s.v(0) + s.v(1) * 10 + s.v(2) * 100
end function
function bas_twice_S9 cdecl alias "bas_twice_S9" (byval s as S9) as S9
    s.s *= 2 : s.d *= 2
    return s
end function
function bas_sum_S9(byval s as S9) as double
    return s.s + s.d * 10
end function
function bas_twice_S10 cdecl alias "bas_twice_S10" (byval s as S10) as S10
    s.i *= 2 : s.f *= 2
    return s
end function
function bas_sum_S10(byval s as S10) as double
    return s.i + s.f * 10
end function
function bas_twice_S11 cdecl alias "bas_twice_S11" (byval s as S11) as S11
    s.x *= 2
    return s
end function
function bas_sum_S11(byval s as S11) as double
    return s.x
end function
function bas_twice_S12 cdecl alias "bas_twice_S12" (byval s as S12) as S12
    s.a *= 2 : s.b *= 2 : s.c *= 2 : s.d *= 2
    return s
end function
function bas_sum_S12(byval s as S12) as double
    return s.a + s.b * 10 + s.c * 100 + s.d * 1000
end function
function bas_late_ints cdecl alias "bas_late_ints" (byval a as long, byval b as long, byval c as long, byval d as long, byval e as long, byval s as S12) as double
    return a + b + c + d + e + bas_sum_S12(s)
end function
function bas_late_sse cdecl alias "bas_late_sse" (byval a as double, byval b as double, byval c as double, byval d as double, byval e as double, byval f as double, byval g as double, byval s as S6) as double
    return a + b + c + d + e + f + g + bas_sum_S6(s)
end function

dim vS1 as S1 = c_make_S1(3)
print "S1"; c_sum_S1(vS1); bas_sum_S1(vS1); bas_sum_S1(c_twice_S1(vS1)); c_back_S1(5)
dim vS2 as S2 = c_make_S2(3)
print "S2"; c_sum_S2(vS2); bas_sum_S2(vS2); bas_sum_S2(c_twice_S2(vS2)); c_back_S2(5)
dim vS3 as S3 = c_make_S3(3)
print "S3"; c_sum_S3(vS3); bas_sum_S3(vS3); bas_sum_S3(c_twice_S3(vS3)); c_back_S3(5)
dim vS4 as S4 = c_make_S4(3)
print "S4"; c_sum_S4(vS4); bas_sum_S4(vS4); bas_sum_S4(c_twice_S4(vS4)); c_back_S4(5)
dim vS5 as S5 = c_make_S5(3)
print "S5"; c_sum_S5(vS5); bas_sum_S5(vS5); bas_sum_S5(c_twice_S5(vS5)); c_back_S5(5)
dim vS6 as S6 = c_make_S6(3)
print "S6"; c_sum_S6(vS6); bas_sum_S6(vS6); bas_sum_S6(c_twice_S6(vS6)); c_back_S6(5)
dim vS7 as S7 = c_make_S7(3)
print "S7"; c_sum_S7(vS7); bas_sum_S7(vS7); bas_sum_S7(c_twice_S7(vS7)); c_back_S7(5)
dim vS8 as S8 = c_make_S8(3)
print "S8"; c_sum_S8(vS8); bas_sum_S8(vS8); bas_sum_S8(c_twice_S8(vS8)); c_back_S8(5)
dim vS9 as S9 = c_make_S9(3)
print "S9"; c_sum_S9(vS9); bas_sum_S9(vS9); bas_sum_S9(c_twice_S9(vS9)); c_back_S9(5)
dim vS10 as S10 = c_make_S10(3)
print "S10"; c_sum_S10(vS10); bas_sum_S10(vS10); bas_sum_S10(c_twice_S10(vS10)); c_back_S10(5)
dim vS11 as S11 = c_make_S11(3)
print "S11"; c_sum_S11(vS11); bas_sum_S11(vS11); bas_sum_S11(c_twice_S11(vS11)); c_back_S11(5)
dim vS12 as S12 = c_make_S12(3)
print "S12"; c_sum_S12(vS12); bas_sum_S12(vS12); bas_sum_S12(c_twice_S12(vS12)); c_back_S12(5)
print "late"; c_late_ints(1, 2, 3, 4, 5, vS12); c_late_sse(1, 2, 3, 4, 5, 6, 7, vS6); c_back_late(2)
