' FOR loops whose STEP is a variable decide their direction when they run:
' counters of every integer width, with a step of the counter's own type,
' a LONG step that runs an unsigned counter down, and a computed step; at
' module level and in a SUB.
#macro stepping(pname, WT, first, last, up, down)
sub pname()
    dim as WT s = up
    dim as long n = down
    for i as WT = first to last step s
        print i;
    next
    print " |";
    for i as WT = last to first step n
        print i;
    next
    print " |";
    for i as WT = first to last step s * 2
        print i;
    next
    print
end sub
#endmacro

stepping(bytes, byte, -7, 9, 3, -4)
stepping(ubytes, ubyte, 240, 251, 2, -3)
stepping(shorts, short, -3000, 3000, 1500, -2000)
stepping(ushorts, ushort, 65500, 65520, 7, -9)
stepping(longs, long, 1, 7, 2, -3)
stepping(ulongs, ulong, 4000000000, 4000000009, 4, -5)
stepping(longints, longint, -5000000000, 5000000000, 2500000000, -2000000000)
stepping(ulongints, ulongint, 18446744073709551600, 18446744073709551610, 3, -4)
stepping(integers, integer, -5, 5, 5, -3)

bytes: ubytes: shorts: ushorts: longs: ulongs: longints: ulongints: integers

dim as long s = 2
for i as long = 1 to 7 step s
    print i;
next
print
dim as byte sb = -2
for b as byte = 5 to -5 step sb
    print b;
next
print
