' An 8-bit screen: attribute colours, PUT TRANS skipping colour 0, PUT PSET
' copying it, text in a chosen colour, and POINT giving attributes.
screenres 160, 120, 8
open "/dev/stdout" for output as #1

dim as any ptr img = imagecreate(12, 12, 0)
line img, (0, 0)-(11, 11), 4, b
circle img, (6, 6), 3, 14, , , , f
line (0, 0)-(159, 59), 1, bf
put (10, 10), img, trans
put (30, 10), img, pset
put (50, 10), img, xor
color 15, 0
locate 10, 2
print "8 bit";
draw string (80, 70), "text", 10

print #1, point(10, 10); point(11, 11); point(16, 16); point(31, 11); point(56, 16)
print #1, point(0, 100); point(80, 70)
imagedestroy img
close #1
