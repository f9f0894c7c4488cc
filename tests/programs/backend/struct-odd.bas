' Structures of 3, 5, 6 and 7 bytes passed and returned by value, as the
' only argument, after five registers' worth of others (the structure
' then goes partly or wholly on the stack), and from arrays and pointers.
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

function mk3(byval k as long) as B3
    dim r as B3 : r.a = k : r.b = -k * 100 : return r
end function
function mk5(byval k as long) as B5
    dim r as B5 : r.a = k * 100000 : r.b = -k : return r
end function
function mk6(byval k as long) as B6
    dim r as B6 : r.a = k : r.b = -k * 2 : r.c = k * 3 : return r
end function
function mk7(byval k as long) as B7
    dim r as B7 : r.a = -k : r.b = k + 200 : r.c = k * 1000000 : return r
end function

function sum3(byval s as B3) as long
    return s.a + s.b * 1000
end function
function sum5(byval s as B5) as longint
    return s.a + clngint(s.b) * 10000000000
end function
function sum6(byval s as B6) as long
    return s.a + s.b * 100 + s.c * 10000
end function
function sum7(byval s as B7) as longint
    return s.a + s.b * 100000 + clngint(s.c) * 1000000000
end function
function late(byval i1 as long, byval i2 as long, byval i3 as long, byval i4 as long, byval i5 as long, _
              byval s3 as B3, byval s5 as B5, byval s6 as B6, byval s7 as B7) as longint
    return i1 + i2 + i3 + i4 + i5 + sum3(s3) + sum5(s5) + sum6(s6) + sum7(s7)
end function
function twice7(byval s as B7) as B7
    s.a *= 2 : s.b \= 2 : s.c *= 2
    return s
end function

dim as B3 v3(1 to 2) = {mk3(1), mk3(2)}
dim as B5 v5 = mk5(3)
dim as B6 v6 = mk6(4)
dim as B7 v7 = mk7(5)
dim p7 as B7 ptr = @v7
print sum3(v3(1)); sum3(v3(2)); sum3(mk3(7))
print sum5(v5); sum5(mk5(-2))
print sum6(v6); sum6(mk6(-9))
print sum7(v7); sum7(*p7); sum7(twice7(v7)); sum7(twice7(twice7(mk7(3))))
print late(1, 2, 3, 4, 5, v3(2), v5, v6, v7)
print late(1, 2, 3, 4, 5, mk3(9), mk5(9), mk6(9), *p7)
print sizeof(B3); sizeof(B5); sizeof(B6); sizeof(B7)
