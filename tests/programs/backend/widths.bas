' Every integer width through the operators, with values at and around
' the limits of each type: the results wrap to the type's width when
' they are stored, and mixed signed and unsigned comparisons follow the
' types' ranges.
sub bytes()
    dim as byte x, y
    dim as ubyte u, v
    dim as byte bx(3) = {-128, -1, 7, 127}
    dim as ubyte bu(3) = {0, 1, 200, 255}
    for i as integer = 0 to 3
        for j as integer = 0 to 3
            x = bx(i): y = bx(j)
            u = bu(i): v = bu(j)
            dim as byte r = x + y, s = x - y, p = x * y, a = x and y, o = x or y, q = x xor y
            dim as ubyte r2 = u + v, s2 = u - v, p2 = u * v
            print r; s; p; a; o; q; r2; s2; p2; x < y; u < v; x = y; u >= v;
            if y <> 0 then print x \ y; x mod y;
            if v <> 0 then print u \ v; u mod v;
            print -x; not x; -u; not u; x shl 1; u shr 1; x shr 1
        next
    next
end sub

sub words()
    dim as short x, y
    dim as ushort u, v
    dim as short sx(3) = {-32768, -300, 5, 32767}
    dim as ushort su(3) = {0, 3, 40000, 65535}
    for i as integer = 0 to 3
        for j as integer = 0 to 3
            x = sx(i): y = sx(j)
            u = su(i): v = su(j)
            dim as short r = x + y, s = x - y, p = x * y
            dim as ushort r2 = u + v, s2 = u - v, p2 = u * v
            print r; s; p; r2; s2; p2; x < y; u < v; x > y; u <= v;
            if y <> 0 then print x \ y; x mod y;
            if v <> 0 then print u \ v; u mod v;
            print -x; not x; not u; x shl 3; u shr 3; x shr 3; abs(x)
        next
    next
end sub

sub longs()
    dim as long x, y
    dim as ulong u, v
    dim as long lx(3) = {-2147483648, -70000, 9, 2147483647}
    dim as ulong lu(3) = {0, 5, 3000000000, 4294967295}
    for i as integer = 0 to 3
        for j as integer = 0 to 3
            x = lx(i): y = lx(j)
            u = lu(i): v = lu(j)
            dim as long r = x + y, s = x - y, p = x * y
            dim as ulong r2 = u + v, s2 = u - v, p2 = u * v
            print r; s; p; r2; s2; p2; x < y; u < v; x >= y; u > v;
            if y <> 0 andalso not (x = -2147483648 andalso y = -1) then print x \ y; x mod y;
            if v <> 0 then print u \ v; u mod v;
            dim as long n1 = -x, n2 = not x, n3 = x shl 5, n4 = x shr 5
            dim as ulong n5 = not u, n6 = u shr 5
            print n1; n2; n3; n4; n5; n6; (x and &hFFFF) \ 256
        next
    next
end sub

sub wides()
    dim as longint x, y
    dim as ulongint u, v
    dim as longint wx(3) = {-9223372036854775807 - 1, -5000000000, 3, 9223372036854775807}
    dim as ulongint wu(3) = {0, 7, 10000000000000000000, 18446744073709551615}
    for i as integer = 0 to 3
        for j as integer = 0 to 3
            x = wx(i): y = wx(j)
            u = wu(i): v = wu(j)
            print x + y; x - y; x * y; u + v; u - v; u * v; x < y; u < v; x <> y; u >= v;
            if y <> 0 andalso not (i = 0 andalso y = -1) then print x \ y; x mod y;
            if v <> 0 then print u \ v; u mod v;
            print -x; not x; not u; x shl 7; u shr 7; x shr 7
        next
    next
end sub

bytes
words
longs
wides
