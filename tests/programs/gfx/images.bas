' Images: IMAGECREATE, drawing into an image, GET and PUT with each blend
' mode, and IMAGEINFO.
screenres 160, 120, 32
open "/dev/stdout" for output as #1

function halve(byval src as ulong, byval dst as ulong, byval param as any ptr) as ulong
    dim shift as integer = *cast(integer ptr, param)
    return (src shr shift) and &h7F7F7F
end function

dim as any ptr img = imagecreate(16, 16, &h00FF00)
line img, (0, 0)-(15, 15), &hFF00FF, b
line img, (4, 4)-(11, 11), &hFF00FF, bf
dim as integer w, h, bpp, pitch
imageinfo img, w, h, bpp, pitch
print #1, w; h; bpp; pitch

' The background the modes combine with.
line (0, 0)-(159, 119), &h404040, bf
line (0, 60)-(159, 119), &hC08020, bf

put (4, 4), img, pset
put (24, 4), img, preset
put (44, 4), img, and
put (64, 4), img, or
put (84, 4), img, xor
put (104, 4), img, trans
put (124, 4), img
dim as any ptr glass = imagecreate(16, 16, &h80FF0000)
put (4, 64), glass, alpha
put (24, 64), glass, alpha, 64
put (44, 64), img, add
put (64, 64), img, add, 128
dim as integer shift = 1
put (84, 64), img, custom, @halve, @shift
put (104, 64), img, (4, 4)-(11, 11), pset

dim as any ptr grab = imagecreate(20, 20)
get (0, 0)-(19, 19), grab
put (130, 90), grab, pset
dim as any ptr corner = imagecreate(6, 6)
get (44, 4)-step(5, 5), corner
put (140, 100), corner, pset
imageinfo corner, w, h
print #1, w; h; " "; hex(point(141, 101), 8); " "; hex(point(145, 105), 8)

for y as integer = 4 to 68 step 64
    for x as integer = 4 to 124 step 20
        print #1, hex(point(x + 8, y + 2), 8); " ";
    next
    print #1,
next
print #1, hex(point(8, 8, img), 8); " "; hex(point(0, 0, img), 8)
imagedestroy glass
imagedestroy grab
imagedestroy corner
imagedestroy img
close #1
