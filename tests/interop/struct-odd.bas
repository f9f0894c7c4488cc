' Structures of 3, 5, 6 and 7 bytes by value between BASIC and C, both
' ways, alone and after five integers (struct-odd.c).
type B3 field = 1
    a as ubyte
    b as short
end type
type B5 field = 1
    a as long
    b as byte
end type
type B6
    a as short
    b as short
    c as short
end type
type B7 field = 1
    a as short
    b as ubyte
    c as long
end type
declare function c_make3 cdecl alias "c_make3" (byval k as long) as B3
declare function c_make5 cdecl alias "c_make5" (byval k as long) as B5
declare function c_make6 cdecl alias "c_make6" (byval k as long) as B6
declare function c_make7 cdecl alias "c_make7" (byval k as long) as B7
declare function c_sum3 cdecl alias "c_sum3" (byval s as B3) as double
declare function c_sum5 cdecl alias "c_sum5" (byval s as B5) as double
declare function c_sum6 cdecl alias "c_sum6" (byval s as B6) as double
declare function c_sum7 cdecl alias "c_sum7" (byval s as B7) as double
declare function c_twice7 cdecl alias "c_twice7" (byval s as B7) as B7
declare function c_late cdecl alias "c_late" (byval i1 as long, byval i2 as long, byval i3 as long, _
    byval i4 as long, byval i5 as long, byval s3 as B3, byval s5 as B5, byval s6 as B6, byval s7 as B7) as double
declare function c_back cdecl alias "c_back" (byval k as long) as double
declare function c_back_late cdecl alias "c_back_late" (byval k as long) as double

function bas_twice3 cdecl alias "bas_twice3" (byval s as B3) as B3
    s.a *= 2 : s.b *= 2 : return s
end function
function bas_twice5 cdecl alias "bas_twice5" (byval s as B5) as B5
    s.a *= 2 : s.b *= 2 : return s
end function
function bas_twice6 cdecl alias "bas_twice6" (byval s as B6) as B6
    s.a *= 2 : s.b *= 2 : s.c *= 2 : return s
end function
function bas_twice7 cdecl alias "bas_twice7" (byval s as B7) as B7
    s.a *= 2 : s.b \= 2 : s.c *= 2 : return s
end function
function bas_late cdecl alias "bas_late" (byval i1 as long, byval i2 as long, byval i3 as long, _
    byval i4 as long, byval i5 as long, byval s3 as B3, byval s5 as B5, byval s6 as B6, byval s7 as B7) as double
    return i1 + i2 + i3 + i4 + i5 + c_sum3(s3) + c_sum5(s5) + c_sum6(s6) + c_sum7(s7)
end function

dim v3 as B3 = c_make3(3)
dim v5 as B5 = c_make5(4)
dim v6 as B6 = c_make6(5)
dim v7 as B7 = c_make7(6)
print v3.a; v3.b; v5.a; v5.b; v6.a; v6.b; v6.c; v7.a; v7.b; v7.c
print c_sum3(v3); c_sum5(v5); c_sum6(v6); c_sum7(v7); c_sum7(c_twice7(v7))
print c_late(1, 2, 3, 4, 5, v3, v5, v6, v7); c_back(7); c_back_late(8)
