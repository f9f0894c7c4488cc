' A structure with a cast to ANY PTR stands for the image it holds.
type Canvas
    buffer as any ptr
    declare operator cast () as any ptr
end type
operator Canvas.cast () as any ptr
    return buffer
end operator
screenres 160, 120, 32
dim as Canvas c
c.buffer = imagecreate(8, 8, &hFF0000)
put (4, 4), c, pset
line c, (0, 0)-(7, 7), &h00FF00
put (20, 4), c, pset
open "/dev/stdout" for output as #1
print #1, hex(point(5, 5)); " "; hex(point(21, 5)); " "; hex(point(27, 11))
