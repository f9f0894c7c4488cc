' DRAW commands on the screen and into an image, and DRAW STRING with the
' built-in font, in an image and with a font-less mode.
screenres 160, 120, 32
open "/dev/stdout" for output as #1

draw "BM10,10 C" & &hFF0000 & " R20 D20 L20 U20"
draw "BM40,20 C" & &h00FF00 & " E10 F10 G10 H10"
draw "BM80,20 C" & &h0000FF & " NU10 ND10 NL10 NR10"
dim as string box = "C" & &hFFFF00 & " R8 D8 L8 U8"
draw "BM100,10 X" & varptr(box)
dim as any ptr img = imagecreate(20, 20, &h202020)
draw img, "BM2,2 C" & &hFFFFFF & " R15 D15"
put (120, 5), img, pset
draw string (10, 50), "Hello", &hFFFFFF
draw string step(0, 10), "step", &h00FFFF
draw string img, (2, 8), "ab", &hFF00FF
put (120, 40), img, pset
draw string (10, 90), "PSET", &hFF8000, , pset

print #1, hex(point(30, 10), 8); " "; hex(point(30, 30), 8); " "; hex(point(50, 10), 8)
print #1, hex(point(80, 10), 8); " "; hex(point(90, 20), 8); " "; hex(point(104, 10), 8)
print #1, hex(point(137, 20), 8); " "; hex(point(8, 2, img), 8)
close #1
