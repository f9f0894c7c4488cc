' A statement call of an overloaded SUB with "()" is a call without
' arguments: of a plain SUB, of a method through an object and inside the
' type, of an overload set whose zero-argument form comes from a default
sub foo overload()
  print "none"
end sub
sub foo overload(x as integer)
  print "one"; x
end sub
sub dflt overload(x as integer = 5)
  print "default"; x
end sub
sub dflt overload(s as string)
  print "string "; s
end sub
type T
  v as integer
  declare sub m overload()
  declare sub m overload(x as integer)
  declare sub both()
end type
sub T.m()
  print "m none"; v
end sub
sub T.m(x as integer)
  print "m one"; x
end sub
sub T.both()
  m()
  m(2)
end sub
function g overload() as integer
  print "g none"
  return 1
end function
function g overload(x as integer) as integer
  return x
end function
foo
foo()
foo(3)
foo 4
dflt()
dflt("s")
dim t as T
t.v = 7
t.m()
t.m(1)
t.both()
g()
print g(); g(2)
