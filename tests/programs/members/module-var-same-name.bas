' A variable of module-level code that is not SHARED cannot be used inside a
' procedure, so there it hides nothing of its name: a field read and written
' by its bare name in a method, a method called bare (with and without
' parentheses), REDIM of a dynamic-array field, the address of a field, and
' a type with a constructor named in a DIM inside a SUB. Module code still
' sees its own variables afterwards.
dim x as integer = 100
dim go as integer = 5
dim vals as string = "module"

type Vec2
  x as single
  y as single
  declare function dot() as single
end type
function Vec2.dot() as single
  return x * x + y * y
end function

type P
  x as integer
  vals(any) as integer
  declare sub go()
  declare sub run()
end type
sub P.go()
  x += 1
  print "go"; x
end sub
sub P.run()
  x = 10
  go
  go()
  redim vals(1 to 3)
  vals(3) = x * 2
  redim preserve vals(1 to 4)
  print lbound(vals); ubound(vals); vals(3)
  dim q as integer ptr = @x
  *q += 1
  print x
end sub

type Vec
  a as integer
  declare constructor()
  declare constructor(byval v as integer)
end type
constructor Vec()
  a = 7
end constructor
constructor Vec(byval v as integer)
  a = v
end constructor
dim vec as Vec
sub s()
  dim w as Vec = Vec(3)
  print w.a
end sub

dim v as Vec2 = (3, 4)
print v.dot(); x
dim p1 as P
p1.run()
s()
print x; go; " "; vals; vec.a
