' Methods with THIS, a constructor and destructor with their order, properties
' with and without an index, self-operators, CAST and a global operator.
type Counter
    dim n as integer
    dim slots(2) as integer
    declare constructor(byval start as integer)
    declare destructor()
    declare sub bump()
    declare function value() as integer
    declare property twice() as integer
    declare property twice(byval v as integer)
    declare property slot(byval i as integer) as integer
    declare property slot(byval i as integer, byval v as integer)
    declare operator += (byval k as integer)
    declare operator cast() as string
    declare operator let(byval v as integer)
end type

constructor Counter(byval start as integer)
    this.n = start
    print "ctor"; start
end constructor

destructor Counter()
    print "dtor"; n
end destructor

sub Counter.bump()
    n += 1
end sub

function Counter.value() as integer
    return this.n
end function

property Counter.twice() as integer
    return n * 2
end property

property Counter.twice(byval v as integer)
    n = v \ 2
end property

property Counter.slot(byval i as integer) as integer
    return slots(i)
end property

property Counter.slot(byval i as integer, byval v as integer)
    slots(i) = v
end property

operator Counter.+= (byval k as integer)
    n += k
end operator

operator Counter.cast() as string
    return "C" & str(n)
end operator

operator Counter.let(byval v as integer)
    print "let"; v
    n = v
end operator

operator = (byref a as Counter, byref b as Counter) as integer
    return a.n = b.n
end operator

scope
    dim c as Counter = Counter(5)
    c.bump()
    print c.value()
    print c.twice
    c.twice = 20
    print c.n
    c += 3
    print c.n
    c.slot(1) = 7
    print c.slot(1); c.slot(0)
    print c
    dim d as Counter = Counter(100)
    print c = d
    d = 13
    print c = d
end scope
print "end"
