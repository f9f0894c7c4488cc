' Inside a procedure a SHARED variable is seen, so it still hides what has
' its name; a variable of module-level code is not, so it hides nothing
' there (declared after its type or before it), while at module level the
' variable still wins over the type.
enum Colors
  red, green
end enum
dim shared colors as integer
type Vec
  a as long
end type
dim vec as short
dim early as short
type Early
  a as long
end type
dim shared pt as integer
type Pt
  x as long
end type
sub s()
  print Colors.green
  print sizeof(Vec), len(Early)
  print sizeof(Pt)
  vec = 1
end sub
print sizeof(Vec)
print Colors.red
