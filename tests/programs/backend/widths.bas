' Every integer width through the operators, with values at and around
' the limits of each type: the results wrap to the type's width when
' they are stored, and signed and unsigned comparisons follow the types'
' ranges. One table per width: a signed type, an unsigned one, four
' values of each and a shift count.
#macro table(pname, signedT, unsignedT, sa, sb, sc, sd, ua, ub, uc, ud, cnt)
sub pname()
    dim as signedT x, y
    dim as unsignedT u, v
    dim as signedT xs(3) = {sa, sb, sc, sd}
    dim as unsignedT us(3) = {ua, ub, uc, ud}
    for i as integer = 0 to 3
        for j as integer = 0 to 3
            x = xs(i): y = xs(j): u = us(i): v = us(j)
            dim as signedT r = x + y, s = x - y, p = x * y, a = x and y, o = x or y, q = x xor y
            dim as signedT n1 = -x, n2 = not x, n3 = x shl cnt, n4 = x shr cnt, n7 = abs(x)
            dim as unsignedT r2 = u + v, s2 = u - v, p2 = u * v, n5 = not u, n6 = u shr cnt
            print r; s; p; a; o; q; r2; s2; p2; x < y; u < v; x = y; u >= v; x > y; u <= v;
            if y <> 0 andalso not (i = 0 andalso y = -1) then print x \ y; x mod y;
            if v <> 0 then print u \ v; u mod v;
            print n1; n2; n3; n4; n5; n6; n7
        next
    next
end sub
#endmacro
table(bytes, byte, ubyte, -128, -1, 7, 127, 0, 1, 200, 255, 1)
table(words, short, ushort, -32768, -300, 5, 32767, 0, 3, 40000, 65535, 3)
table(longs, long, ulong, -2147483648, -70000, 9, 2147483647, 0, 5, 3000000000, 4294967295, 5)
table(wides, longint, ulongint, -9223372036854775807 - 1, -5000000000, 3, 9223372036854775807, _
      0, 7, 10000000000000000000, 18446744073709551615, 7)
bytes
words
longs
wides
