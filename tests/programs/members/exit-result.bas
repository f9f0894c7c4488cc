' EXIT CONSTRUCTOR, EXIT PROPERTY and EXIT SUB in members, PROPERTY = and
' OPERATOR = as result assignments.
type T
    dim v as integer
    declare constructor(byval k as integer)
    declare property p() as integer
    declare sub s()
end type
constructor T(byval k as integer)
    v = k
    if k > 0 then exit constructor
    v = -99
end constructor
property T.p() as integer
    property = v
    if v > 0 then exit property
    property = 0
end property
sub T.s()
    if v = 5 then exit sub
    print "not five"
end sub
dim a as T = T(5)
dim b as T = T(-1)
print a.v; b.v; a.p; b.p
a.s()
b.s()
type U
    dim v as integer
    declare property p() as integer
    declare operator cast() as integer
end type
property U.p() as integer
    property = v + 1
end property
operator U.cast() as integer
    operator = v + 2
end operator
dim u as U
u.v = 1
print u.p, cint(u)
