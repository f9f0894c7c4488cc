dim img as any ptr
dim x as integer
dim arr(10) as integer
type T
  a as integer
end type
dim t as T
const k = 5
circle (5, 5), 3, , , , , X
line (0,0) (10,10)
get (0,0) (1,1), img
put (0, 0)
put (0, 0), img, foo
put (0, 0), img, 12
put (0,0), img, custom, @x
put (0, 0), x
put (0, 0), t
draw
draw arr
palette get
palette get using
palette get 3, k
pset (1 2), 3
pset 1, 2)
view (0, 0)-(1, 1
pset (1, 1)
print point(1, 2, )
dim cimg as const any ptr = 0
get (0, 0)-(1, 1), cimg
dim cpal(1) as const long = {0, 0}
palette get using cpal
put (0, 0), cimg, pset
draw string (0, 0), "x", , , bogus
print "end"
namespace ns
  circle (1, 1), 2
  line -(3, 3)
end namespace
