' IIF on conditions that are no comparison (an XOR, OR, AND, a difference,
' a shift) while other values wait beside it: narrow values widened and
' computed, a call result, and as a call's argument and inside MID; and a
' condition that becomes a constant only once the IIF is built.
function twice(byval a as long, byval b as long) as long
    return a * 2 + b
end function

#macro conditions(pname, WT)
sub pname()
    dim as WT x = 3, y = 4
    dim as longint a = 0, one = 1
    dim as WT b = 4
    dim as string s = "abcdefgh"
    print (x * 10) + iif(1 xor (x >= 2), 5, 6);
    b = (b + 1) and iif(a or one, 1, 2)
    print b;
    print (x + y) * iif(x and 4, 100, 200);
    print y * 3 - iif(x - 3, 7, 8);
    print (y - 1) xor iif(x shl 2, 16, 32);
    print twice(x * y, iif(y xor 4, 1, 2));
    print twice(iif(x or y, x + y, 0), y * x);
    print mid(s, x * 2 - 4, iif(x xor 1, 2, 3));
    print mid(iif(y and 1, "odd", "even"), x - 1);
    print (x * y) + iif(x and 1, iif(y and 1, 1, 2), iif(y and 2, 3, 4))
end sub
#endmacro

conditions(bytes, byte)
conditions(ubytes, ubyte)
conditions(shorts, short)
conditions(ushorts, ushort)
conditions(longs, long)
conditions(ulongs, ulong)
conditions(integers, integer)
conditions(longints, longint)
conditions(ulongints, ulongint)

bytes: ubytes: shorts: ushorts: longs: ulongs: integers: longints: ulongints

' a condition the optimiser folds into a constant after the IIF was built
dim shared as ushort w = 7
dim shared as ubyte u = 3
print iif((((w mod 1) * iif(((-5) - 2), cbyte(u), cbyte(5))) - 2), 10, 20); iif((w mod 1) * u, 30, 40)
