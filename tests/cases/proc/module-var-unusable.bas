' A variable of module-level code that is not SHARED: a procedure cannot use
' it, in a method whose type has no member of that name as in a plain SUB
dim x as integer = 100
dim z as integer = 200
type T
  y as integer
  declare sub m()
end type
sub T.m()
  print x
end sub
sub s()
  z = 1
end sub
