' BASE(args) in a derived constructor runs the base constructor on the
' object itself: each constructor and destructor runs once, strings intact.
type Animal extends object
    dim nm as string
    declare constructor()
    declare constructor(byval n as string)
    declare virtual destructor()
end type

type Dog extends Animal
    dim tag as string
    declare constructor(byval n as string, byval t as string)
    declare destructor()
end type

constructor Animal()
    print "Animal default"
end constructor

constructor Animal(byval n as string)
    nm = n
    print "Animal ctor "; nm
end constructor

destructor Animal()
    print "Animal dtor "; nm
end destructor

constructor Dog(byval n as string, byval t as string)
    base(n & "!")
    tag = t
    print "Dog ctor "; nm; " "; tag
end constructor

destructor Dog()
    print "Dog dtor "; tag
end destructor

sub go()
    dim d as Dog = Dog("rex", "brown")
    print "in run "; d.nm; " "; d.tag
end sub

go()
print "done"
