' REDIM of an array parameter gives the caller's own array new bounds:
' plain and PRESERVE, with AS type, of strings, of a TYPE with a STRING field
' and in two dimensions
type pt
  x as integer
  s as string
end type
sub grow(a() as integer)
  redim preserve a(9)
  a(9) = 99
end sub
sub fresh(a() as integer)
  redim a(1 to 3) as integer
  a(3) = 3
end sub
sub growStrings(s() as string)
  redim preserve s(4)
  s(4) = "four"
end sub
sub growPoints(p() as pt)
  redim preserve p(2) as pt
  p(2).s = "two"
end sub
sub square(m() as integer)
  redim m(1, 2)
  m(1, 2) = 12
end sub
sub passOn(a() as integer)
  grow a()
end sub

dim a() as integer
redim a(2)
a(1) = 5
grow a()
print lbound(a); ubound(a); a(1); a(9)
fresh a()
print lbound(a); ubound(a); a(1); a(3)
redim a(0)
passOn a()
print ubound(a); a(9)

dim s() as string
redim s(1)
s(0) = "zero"
growStrings s()
print ubound(s); " "; s(0); " "; s(4)

dim p() as pt
redim p(0)
p(0).s = "p0"
growPoints p()
print ubound(p); " "; p(0).s; " "; p(2).s

dim m() as integer
square m()
print ubound(m, 1); ubound(m, 2); m(1, 2)
