' An array of a type with constructors initialised in part: the listed
' elements by their constructor calls, the rest by the default one, in
' procedures and at module level beside a constructed SHARED variable.
type T
    v as integer
    declare constructor()
    declare constructor(x as integer)
    declare destructor()
end type
constructor T()
    v = -1
    print "ctor()"
end constructor
constructor T(x as integer)
    v = x
    print "ctor"; x
end constructor
destructor T()
    print "dtor"; v
end destructor
dim shared m as T = T(9)
dim part2(1) as T = {T(7)}
print part2(0).v; part2(1).v
sub test()
    dim part(2) as T = {T(5)}
    print part(0).v; part(1).v; part(2).v
end sub
test()
