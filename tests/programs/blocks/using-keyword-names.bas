' Types whose names keywords share (Point, Circle), reached through USING at
' module level, in a procedure and in a method body.
namespace Geo
    type Point
        x as double
        y as double
    end type
    type Circle
        c as Point
        r as double
    end type
end namespace
using Geo

type Shape
    declare sub show()
    at as Point
end type
sub Shape.show()
    dim p as Point = this.at
    print "shape at"; p.x; p.y
end sub

sub inProc()
    dim c as Circle
    c.c.x = 1.5
    c.r = 2
    print c.c.x; c.r
end sub

dim b as Point
b.x = 2
print b.x
dim s as Shape
s.at.x = 3 : s.at.y = 4
s.show()
inProc()
dim q as Point ptr = new Point
q->y = 9
print q->y
delete q
print len(Point)
