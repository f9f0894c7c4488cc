' NEW and DELETE of objects with constructors and destructors, NEW[] and DELETE[]; PEEK and POKE of a TYPE; SWAP of TYPEs.
type counter
    n as integer
    declare constructor()
    declare constructor(byval start as integer)
    declare destructor()
end type
constructor counter()
    n = 1
    print "ctor"; n
end constructor
constructor counter(byval start as integer)
    n = start
    print "ctor"; n
end constructor
destructor counter()
    print "dtor"; n
end destructor
type rec
    a as long
    b as short
end type
dim p as counter ptr = new counter
dim q as counter ptr = new counter(5)
print p->n + q->n
delete p
delete q
dim v as counter ptr = new counter[2]
print v[1].n
delete[] v
dim r as rec ptr = new rec
r->a = 7: r->b = 8
print peek(rec, r).b; peek(long, r)
dim w as rec
poke rec, @w, *r
print w.a; w.b
delete r
dim x as rec = (1, 2), y as rec = (3, 4)
swap x, y
print x.a; x.b; y.a; y.b
