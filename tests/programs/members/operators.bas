' A constructor calling another, FOR/STEP/NEXT operators driving a loop over
' an object counter, and a structure's own NEW and DELETE.
type Pt
    dim x as integer
    dim y as integer
    declare constructor()
    declare constructor(byval x as integer, byval y as integer)
    declare destructor()
    declare operator for()
    declare operator step()
    declare operator next(byref e as Pt) as integer
    declare static operator new(byval size as uinteger) as any ptr
    declare static operator delete(byval p as any ptr)
end type

constructor Pt()
    constructor(1, 1)
    print "default"
end constructor

constructor Pt(byval x as integer, byval y as integer)
    this.x = x
    this.y = y
    print "ctor"; x; y
end constructor

destructor Pt()
    print "dtor"; x; y
end destructor

operator Pt.for()
end operator

operator Pt.step()
    x += 1
    y += 2
end operator

operator Pt.next(byref e as Pt) as integer
    return x <= e.x
end operator

operator Pt.new(byval size as uinteger) as any ptr
    print "new"
    return allocate(size)
end operator

operator Pt.delete(byval p as any ptr)
    print "delete"
    deallocate(p)
end operator

scope
    dim a as Pt
    print a.x; a.y
end scope
dim p as Pt ptr = new Pt
p->x = 7
p->y = 8
print p->x + p->y
delete p
for i as Pt = Pt(0, 0) to Pt(2, 0)
    print i.x; i.y
next
print "end"
