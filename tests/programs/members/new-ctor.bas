' NEW T(args) constructs the object in the new memory by the chosen constructor
' only: nothing is destroyed before, every object is destroyed once by DELETE.
type T
    dim s as string
    declare constructor()
    declare constructor(byval n as integer)
    declare destructor()
end type

constructor T()
    s = "default"
    print "T() "; s
end constructor

constructor T(byval n as integer)
    print "T(n) before: '"; s; "'"
    s = "n=" & n
    print "T(n) "; s
end constructor

destructor T()
    print "~T "; s
end destructor

sub show(byval p as T ptr)
    print "show "; p->s
    delete p
end sub

sub go()
    dim p as T ptr = new T(3)
    print p->s
    delete p
    p = new T(4)
    print p->s
    delete p
    show(new T(6))
    dim q as T ptr = new T
    print q->s
    delete q
end sub

go()
print "done"
