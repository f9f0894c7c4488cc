' Right-nested expressions over every integer width that keep more values
' waiting than there are registers: each operand waits for the value inside
' it, narrow operands widened, and the innermost value is a call, an IIF, a
' division or a dereference; a call in the middle of the chain finds every
' waiting value again after it. Results wrap to the width when stored.
#macro chains(pname, WT)
type pname##Pair
    a as WT
    b as WT
end type

function pname##Bump(byval n as WT) as WT
    return n + 1
end function

sub pname()
    dim as WT x = 2, c(0 to 16), r
    for i as integer = 0 to 16: c(i) = i + 1: next
    dim as WT a1 = 1, a2 = 2, a3 = 3, a4 = 4, a5 = 5, a6 = 6, a7 = 7, a8 = 8, a9 = 9, a10 = 10, a11 = 11, a12 = 12, a13 = 13, a14 = 14, a15 = 15, a16 = 16, a17 = 17, a18 = 18, a19 = 19, a20 = 20
    dim as pname##Pair t
    t.a = 5: t.b = 7
    dim as WT ptr p = @a7
    r = c(0) + x * (c(1) + x * (c(2) + x * (c(3) + x * (c(4) + x * (c(5) + x * (c(6) + x * (c(7) + x * (c(8) + x * (c(9) + x * (c(10) + x * (c(11) + x * (c(12) + x * (c(13) + x * (c(14) + x * (c(15) + x * (c(16)))))))))))))))))
    print r;
    r = t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor (t.a xor t.b))))))))))))))))))))))))
    print r;
    r = a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor (a5 xor pname##Bump(2)))))))))))))))))))))))))
    print r;
    r = c(1) - (c(2) xor (a4 + (c(4) - (c(5) xor (a7 + (c(7) - (c(8) + (a10 - (c(10) xor (c(11) + (a13 - (c(13) xor (c(14) + (a16 - (c(16) + (c(0) - (a19 xor (c(2) + (c(3) - (a2 xor (c(5) + (c(6) - (a5 + (a20 \ a3))))))))))))))))))))))))
    print r;
    r = c(1) - (c(2) xor (a4 + (c(4) - (c(5) xor (a7 + (c(7) - (c(8) + (a10 - (c(10) xor (c(11) + (a13 - (c(13) xor (c(14) + (a16 - (c(16) + (c(0) - (a19 xor (c(2) + (c(3) - (a2 xor (c(5) + (c(6) - (a5 + (a19 mod a4))))))))))))))))))))))))
    print r;
    r = c(1) - (c(2) xor (a4 + (c(4) - (c(5) xor (a7 + (c(7) - (c(8) + (a10 - (c(10) xor (c(11) + (a13 - (c(13) xor (c(14) + (a16 - (c(16) + (c(0) - (a19 xor (c(2) + (c(3) - (a2 xor (c(5) + (c(6) - (a5 + (iif(a1 xor (a2 >= 2), a6, a9)))))))))))))))))))))))))
    print r;
    r = c(1) - (c(2) xor (a4 + (c(4) - (c(5) xor (a7 + (c(7) - (c(8) + (a10 - (c(10) xor (c(11) + (a13 - (c(13) xor (c(14) + (a16 - (c(16) + (c(0) - (a19 xor (c(2) + (c(3) - (a2 xor (c(5) + (c(6) - (a5 + (iif(a3 and 1, a11, a12)))))))))))))))))))))))))
    print r;
    r = c(1) - (c(2) xor (a4 + (c(4) - (c(5) xor (a7 + (c(7) - (c(8) + (a10 - (c(10) xor (c(11) + (a13 - (c(13) xor (c(14) + (a16 - (c(16) + (c(0) - (a19 xor (c(2) + (c(3) - (a2 xor (c(5) + (c(6) - (a5 + (iif(a4 > a5, a1, a2)))))))))))))))))))))))))
    print r;
    r = c(1) - (c(2) xor (a4 + (c(4) - (c(5) xor (a7 + (c(7) - (c(8) + (a10 - (c(10) xor (c(11) + (a13 - (c(13) xor (c(14) + (a16 - (c(16) + (c(0) - (a19 xor (c(2) + (c(3) - (a2 xor (c(5) + (c(6) - (a5 + (*p * a3))))))))))))))))))))))))
    print r;
    r = c(1) - (c(2) xor (a4 + (c(4) - (c(5) xor (a7 + (c(7) - (c(8) + (a10 - (c(10) xor (pname##Bump(c(11) + (a13 - (c(13) xor (c(14) + (a16 - (c(16) + (c(0) - (a19 xor (c(2) + (c(3) - (a2 xor (c(5) + (c(6) - (a5 + (a1 + a2)))))))))))))))))))))))))
    print r;
    r = c(1) - (c(2) xor (c(3) + (c(4) - (c(5) xor (c(6) + (c(7) - (c(8) + (c(9) - (c(10) xor (c(11) + (c(12) - (c(13) xor (c(14) + (c(15) - (c(16) + (c(0) - (c(1) xor (c(2) + (c(3) - (c(4) xor (c(5) + (c(6) - (c(7) + (pname##Bump(a5)))))))))))))))))))))))))
    print r;
    r = c(1) - (c(2) xor (c(3) + (c(4) - (c(5) xor (c(6) + (c(7) - (c(8) + (c(9) - (c(10) xor (c(11) + (c(12) - (c(13) xor (c(14) + (c(15) - (c(16) + (c(0) - (c(1) xor (c(2) + (c(3) - (c(4) xor (c(5) + (c(6) - (c(7) + (iif(a3 and 2, a8, a13)))))))))))))))))))))))))
    print r;
    r = c(1) - (c(2) xor (c(3) + (c(4) - (c(5) xor (c(6) + (c(7) - (c(8) + (c(9) - (c(10) xor (c(11) + (c(12) - (c(13) xor (c(14) + (c(15) - (c(16) + (c(0) - (c(1) xor (c(2) + (c(3) - (c(4) xor (c(5) + (c(6) - (c(7) + (a17 \ a5))))))))))))))))))))))))
    print r;
    r = a1 xor (a2 xor (a3 xor (a4 xor (a5 xor (a6 xor (a7 xor (a8 xor (a9 xor (a10 xor (a11 xor (a12 xor (a13 xor (a14 xor (a15 xor (a16 xor (a17 xor (a18 xor (a19 xor (a20 xor (a1 xor (a2 xor (a3 xor (a4 xor (a5 xor (a6 xor (a7 xor (a8 xor (a9 xor (a10 xor (a11 xor (a1)))))))))))))))))))))))))))))))
    print r
end sub
#endmacro

chains(bytes, byte)
chains(ubytes, ubyte)
chains(shorts, short)
chains(ushorts, ushort)
chains(longs, long)
chains(ulongs, ulong)
chains(integers, integer)
chains(longints, longint)
chains(ulongints, ulongint)

bytes: ubytes: shorts: ushorts: longs: ulongs: integers: longints: ulongints
