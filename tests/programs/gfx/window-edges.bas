' WINDOW maps a point to the same pixel on every target: these points lie a
' hair from a pixel's edge (178.4999985 for the first), where a mapping
' worked in SINGLE rounds across the edge on some CPUs and not on others.
screenres 256, 256, 8
open "/dev/stdout" for output as #1

window (-1.234, -2.345)-(3.456, 4.567)
pset (0, -2.345 + 60 * 0.03456), 15
print #1, pmap(0, 0); pmap(-2.345 + 60 * 0.03456, 1)

dim xs(...) as single = {-0.4891175925731659, -0.34198036789894104, -0.1764509230852127}
dim ys(...) as single = {3.4149999618530273, 2.466294050216675, 3.686058759689331}
for i as integer = 0 to 2
    pset (xs(i), ys(i)), 40 + i
    print #1, pmap(xs(i), 0); pmap(ys(i), 1)
next

' y growing downwards.
window screen (-1.234, -2.345)-(3.456, 4.567)
dim zs(...) as single = {1.869964599609375, 1.951282262802124, 2.3036587238311768}
for i as integer = 0 to 2
    pset (xs(i), zs(i)), 50 + i
    print #1, pmap(xs(i), 0); pmap(zs(i), 1)
next

' The pixels lit: colour, column, row.
window
for y as integer = 0 to 255
    for x as integer = 0 to 255
        if point(x, y) then print #1, point(x, y); x; y
    next
next
