' Virtual and abstract methods called through a base pointer and a base
' reference; constructors run base first, destructors derived first.
type Shape extends object
    dim sides as integer
    declare constructor()
    declare virtual destructor()
    declare virtual function area() as double
    declare abstract sub describe()
    declare sub show()
end type

type Square extends Shape
    dim side as double
    declare constructor(byval s as double)
    declare destructor()
    declare function area() as double override
    declare sub describe()
end type

type Disc extends Shape
    dim r as double
    declare constructor(byval r as double)
    declare sub describe()
end type

constructor Shape()
    print "Shape ctor"
end constructor

destructor Shape()
    print "Shape dtor"; sides
end destructor

function Shape.area() as double
    return -1
end function

sub Shape.show()
    describe()
    print "area"; this.area()
end sub

constructor Square(byval s as double)
    base.sides = 4
    side = s
    print "Square ctor"
end constructor

destructor Square()
    print "Square dtor"
end destructor

function Square.area() as double
    return side * side
end function

sub Square.describe()
    print "square of side"; side
end sub

constructor Disc(byval r as double)
    this.r = r
    print "Disc ctor"
end constructor

sub Disc.describe()
    print "disc of radius"; r
end sub

sub visit(byref s as Shape)
    s.show()
end sub

scope
    dim sq as Square = Square(3)
    dim ci as Disc = Disc(2)
    dim p as Shape ptr = @sq
    visit(*p)
    print p->area()
    p = @ci
    visit(*p)
end scope
print "end"
