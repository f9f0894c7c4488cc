' Lines, boxes, styles and points on a 32-bit screen, read back with POINT.
screenres 160, 120, 32
open "/dev/stdout" for output as #1

line (0, 0)-(159, 119), &hFF0000
line (159, 0)-(0, 119), &h00FF00
line (10, 10)-(40, 30), &h0000FF, b
line (50, 10)-(80, 30), &hFFFF00, bf
line (90, 10)-(150, 10), &hFFFFFF, , &hF0F0
pset (100, 40), &hFF00FF
line -step(20, 0), &h00FFFF
line step(0, 5)-step(20, 0), &h808080
pset step(5, 5), &h123456
preset (130, 60)
line (10, 100)-(40, 110), &hFF8000, bf
line (10, 100)-(40, 110), &h0000FF, b

print #1, hex(point(0, 0)); " "; hex(point(80, 60)); " "; hex(point(159, 0))
print #1, hex(point(10, 20)); " "; hex(point(25, 20)); " "; hex(point(65, 20))
print #1, hex(point(90, 10)); " "; hex(point(94, 10)); " "; hex(point(98, 10))
print #1, hex(point(110, 40)); " "; hex(point(120, 45)); " "; hex(point(145, 50))
print #1, hex(point(130, 60)); " "; hex(point(10, 100)); " "; hex(point(20, 105))
print #1, point(-1, -1)
close #1
