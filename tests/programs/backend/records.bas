' Structures assigned whole and swapped through BYREF parameters, one with
' an array field that is copied along
type pair
    a as integer
    b as double
end type

type big
    v(9) as integer
end type

sub swapper(x as pair, y as pair)
    dim t as pair
    t = x
    x = y
    y = t
end sub

dim as pair p1, p2
p1.a = 1: p1.b = 2.5
p2.a = 9: p2.b = -1
swapper p1, p2
print p1.a, p1.b, p2.a, p2.b
dim as big g1, g2
for k as integer = 0 to 9: g1.v(k) = k * k: next
g2 = g1
for k as integer = 0 to 9: print g2.v(k);: next
print
