' REDIM of a dynamic-array field by its bare name inside a method works on
' the field of THIS, as "redim this.a(...)" does: plain, PRESERVE, with AS
' type, of strings, in a constructor, and beside a local of another name
type T
  a(any) as integer
  s(any) as string
  declare constructor(n as integer)
  declare sub grow(n as integer)
  declare sub show()
end type
constructor T(n as integer)
  redim a(n)
  redim s(1 to n) as string
  a(n) = n * 10
  s(n) = "last"
end constructor
sub T.grow(n as integer)
  dim k as integer = n
  redim preserve a(k) as integer
  redim preserve s(1 to n)
  a(k) = -1
  s(1) = "first"
end sub
sub T.show()
  print lbound(a); ubound(a); a(2); a(ubound(a)); " "; lbound(s); ubound(s); " "; s(1); "/"; s(2)
end sub
dim x as T = T(2)
x.show()
x.grow(5)
x.show()
dim y as T = T(3)
y.show()
x.show()
