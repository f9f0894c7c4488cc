dim x as integer
screenres 160, 120, 32
pset (1, 2)
pset step (1, 2), 4
preset (3, 3)
line (0,0)-(10,10), &hFF0000
line -(20, 20)
line (0,0)-step(5,5), 2, bf
line (1,1)-(30,30), , b, &hF0F0
circle (50, 50), 20
circle (50, 50), 20, 3, 0, 3.14, 1.5, f
paint (50, 50), 4, 3
paint (10, 10), "abc"
draw "u10 r10"
dim img as any ptr = imagecreate(16, 16)
dim img2 as any ptr = imagecreate(16, 16, &hff00ff, 32)
draw img, "d5"
draw string (10, 10), "hi"
draw string img, (0, 0), "x", 7
put (0, 0), img
put (0, 0), img, pset
put (0, 0), img, alpha, 128
put (0, 0), img, (0,0)-(7,7), trans
put (0, 0), img, add
get (0, 0)-(15, 15), img
view (10, 10)-(100, 100), 1, 2
view
view screen (0,0)-(50,50)
window (0, 0)-(1, 1)
window
palette 3, 4
palette 3, 1, 2, 3
palette
dim as long c, g, b
palette get 3, c
palette get 3, c, g, b
print point(1, 2)
print point(1, 2, img)
print point(0)
screen 13
screen 18, 32, 2
screen , 1, 0
function blend(byval s as ulong, byval d as ulong, byval p as any ptr) as ulong
  return s
end function
put (0,0), img, custom, @blend
put (0,0), img, custom, @blend, @x
dim pal(255) as long
palette using pal
palette get using pal
dim pal64(255) as longint
palette using pal64
dim buf(100) as ulong
get (0,0)-(3,3), buf
get (0,0)-(3,3), buf(4)
put (5,5), buf
put (5,5), buf(0), pset
dim dbuf() as ulong
redim dbuf(100)
get (0,0)-(3,3), dbuf
get step(1,1)-step(3,3), dbuf(2)
put step(5,5), dbuf, (0,0)-step(1,1), and
draw string img, (0, 0), "x", 7, img, alpha, 100
draw string (0, 0), "x", , img, custom, @blend
sub s(a() as ulong)
  get (0,0)-(3,3), a
  put (0,0), a
end sub
