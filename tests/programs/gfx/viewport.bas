' VIEW and WINDOW: a viewport with its fill and border, coordinates relative
' to it or to the screen, and a window of its own coordinates.
screenres 160, 120, 32
open "/dev/stdout" for output as #1

line (0, 0)-(159, 119), &h303030, bf
view (20, 20)-(99, 79), &h000080, &hFFFFFF
pset (0, 0), &hFF0000
line (10, 10)-(200, 10), &h00FF00
window (0, 0)-(100, 100)
line (0, 0)-(100, 100), &hFFFF00
pset (50, 50), &hFF00FF
print #1, pmap(50, 0); pmap(50, 1)
window
view screen (110, 20)-(149, 59), , &hFF8000
pset (115, 25), &h00FFFF
line (0, 0)-(159, 119), &hFFFFFF
view
pset (0, 0), &h0000FF

print #1, hex(point(0, 0), 8); " "; hex(point(19, 19), 8); " "; hex(point(20, 20), 8)
print #1, hex(point(21, 21), 8); " "; hex(point(50, 30), 8); " "; hex(point(99, 30), 8)
print #1, hex(point(101, 30), 8); " "; hex(point(109, 19), 8); " "; hex(point(115, 25), 8)
print #1, hex(point(130, 40), 8); " "; hex(point(100, 100), 8); " "; hex(point(60, 50), 8)
close #1
