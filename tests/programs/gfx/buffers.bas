' Images kept in arrays: a static array, a growing one, array fields of a
' structure (fixed and growing) and an array passed to a procedure, each
' filled by GET and drawn back by PUT.
screenres 160, 120, 32
open "/dev/stdout" for output as #1

type Sprite
    pix(99) as ulong
    dyn(any) as ulong
end type

sub stamp(buffer() as ulong, byval x as integer)
    put (x, 80), buffer, pset
end sub

line (0, 0)-(7, 7), &hFF0000, bf
line (2, 2)-(5, 5), &h00FF00, bf
dim as ulong fixed(99)
dim as ulong growing()
redim growing(99)
dim as Sprite s
redim s.dyn(99)
get (0, 0)-(7, 7), fixed
get (0, 0)-(7, 7), growing
get (0, 0)-(7, 7), s.pix
get (0, 0)-(7, 7), s.dyn
dim as ulong spare(199)
get (0, 0)-(7, 7), spare(100)

put (20, 20), fixed, pset
put (40, 20), growing, pset
put (60, 20), s.pix, pset
put (80, 20), s.dyn, pset
put (100, 20), spare(100), pset
put (120, 20), @fixed(0), pset
stamp growing(), 20
stamp fixed(), 40

for x as integer = 20 to 120 step 20
    print #1, hex(point(x, 20), 8); " "; hex(point(x + 3, 23), 8)
next
print #1, hex(point(20, 80), 8); " "; hex(point(43, 83), 8)
close #1
