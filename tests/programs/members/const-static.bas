' A CONST method defined without repeating CONST, a STATIC member called
' through its type, a CONST SUB.
type T
    dim v as integer
    declare const function get2() as integer
    declare static function make(byval k as integer) as integer
    declare const sub show()
end type
function T.get2() as integer
    return v * 2
end function
static function T.make(byval k as integer) as integer
    return k + 1
end function
const sub T.show()
    print "v"; v
end sub
dim t as T
t.v = 4
print t.get2(), T.make(3)
t.show()
