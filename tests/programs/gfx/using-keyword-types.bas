' With types named Point and Circle imported by USING, the graphics keywords
' of those names still draw and read pixels.
namespace Geo
    type Point
        x as integer
    end type
    type Circle
        r as integer
    end type
end namespace
using Geo
screenres 40, 30, 8
circle (20, 15), 5, 3
pset (1, 1), 4
dim b as Point
b.x = point(1, 1)
dim c as Circle
c.r = point(20, 10)
screen 0
print b.x, c.r
