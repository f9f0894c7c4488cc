' Circles, arcs, ellipses and fills; PAINT with a colour up to a border and
' with a tile pattern.
screenres 160, 120, 32
open "/dev/stdout" for output as #1

circle (40, 40), 30, &hFF0000
circle (40, 40), 20, &h00FF00, , , , f
circle (120, 40), 30, &h0000FF, 0, 3.14159
circle (120, 90), 30, &hFFFF00, , , 0.5
line (10, 80)-(60, 115), &hFFFFFF, b
paint (30, 100), &h00FFFF, &hFFFFFF
circle (120, 90), 10, &hFF00FF
' One row of eight pixels, red and blue by turns.
dim as string stripes
for i as integer = 0 to 7
    stripes &= mkl(iif(i mod 2 = 0, &hFF0000, &h0000FF))
next
paint (120, 90), stripes, &hFF00FF

print #1, hex(point(40, 10)); " "; hex(point(40, 40)); " "; hex(point(40, 15))
print #1, hex(point(150, 40)); " "; hex(point(120, 10)); " "; hex(point(120, 70))
print #1, hex(point(120, 75)); " "; hex(point(150, 90)); " "; hex(point(120, 105))
print #1, hex(point(30, 100)); " "; hex(point(10, 80)); " "; hex(point(61, 100))
print #1, hex(point(120, 90)); " "; hex(point(119, 90))
close #1
