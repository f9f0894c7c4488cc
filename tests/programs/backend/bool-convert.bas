' Booleans set from constants, stored in variables, arrays and fields,
' passed and returned, then converted to integers and negated
type Flags
    a as boolean
    b as boolean
end type

function yes() as boolean
    return true
end function

function opposite(byval x as boolean) as boolean
    return not x
end function

dim shared as boolean g = true
dim as boolean t = true, f = false
dim as boolean arr(2)
dim as Flags r
dim as longint q
dim as double d
arr(1) = true
r.b = true
print t; cint(t); not t; t = false
print f; cint(f); not f
print g; cint(g); not g
print arr(0); arr(1); cint(arr(1)); not arr(1)
print r.a; r.b; cint(r.b); not r.b
print yes(); cint(yes()); not yes()
print opposite(true); opposite(false); cint(opposite(false))
q = t : d = t
print q; d; clng(not f); cint(not t)
t = not t
print t; cint(t)
