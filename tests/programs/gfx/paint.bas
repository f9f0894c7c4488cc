' PAINT: a fill up to a border colour, a fill up to its own colour, STEP
' from the last point, and a tile pattern given as a string.
screenres 160, 120, 32
open "/dev/stdout" for output as #1

line (10, 10)-(70, 50), &hFFFFFF, b
line (11, 30)-(69, 30), &h808080
paint (40, 20), &hFF0000, &hFFFFFF
line (90, 10)-(150, 50), &h00FF00, b
paint (120, 30), &h00FF00
line (10, 60)-(70, 110), &hFFFFFF, b
pset (40, 85), &h000000
paint step(0, 0), &h0000FF, &hFFFFFF
line (90, 60)-(150, 110), &hFFFF00, b
' Two rows of eight pixels, a checkerboard of magenta and cyan.
dim as string tile
for i as integer = 0 to 15
    tile &= mkl(iif(((i \ 8) + i) mod 2 = 0, &hFF00FF, &h00FFFF))
next
paint (120, 85), tile, &hFFFF00

print #1, hex(point(40, 20), 8); " "; hex(point(40, 30), 8); " "; hex(point(40, 40), 8)
print #1, hex(point(120, 30), 8); " "; hex(point(40, 85), 8); " "; hex(point(11, 61), 8)
print #1, hex(point(100, 70), 8); " "; hex(point(101, 70), 8); " "; hex(point(100, 71), 8)
close #1
