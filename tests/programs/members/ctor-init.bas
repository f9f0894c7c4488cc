' A variable declared with a constructor call or a value as initialiser is
' constructed by the chosen constructor only, even when there is a default one.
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

sub go()
    dim a as T = T(5)
    dim b as T = 7
    dim c as T
    dim arr(1) as T = {T(1), T(2)}
    print a.s; " "; b.s; " "; c.s; " "; arr(0).s; " "; arr(1).s
end sub

go()
print "done"
