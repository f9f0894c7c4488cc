' IIF whose result is an object built by constructors: without a copy
' constructor the temporary is default-constructed before the condition
' (here with a defaulted argument that is itself an initialiser) and the
' chosen arm is assigned to it; with one, the arm is copied into it.
' Each pick is made at module level and in a SUB, on both arms.
type Pair
  a as long
  b as long
end type
type Plain
  v as long
  declare constructor(byval p as Pair = type<Pair>(3, 4))
end type
constructor Plain(byval p as Pair)
  v = p.a * 10 + p.b
end constructor
type Named
  v as long
  s as string
  declare constructor(byval p as Pair = type<Pair>(7, 8))
end type
constructor Named(byval p as Pair)
  v = p.a * 10 + p.b
  s = "n" & v
end constructor

dim as Plain p1 = Plain(type<Pair>(1, 2)), p2 = Plain(type<Pair>(5, 6))
dim as Named n1 = Named(type<Pair>(1, 3)), n2 = Named(type<Pair>(5, 7))
dim x as long
for x = 1 to 0 step -1
  dim q as Plain = iif(x, p1, p2)
  dim m as Named = iif(x, n1, n2)
  print x; q.v; m.v; " "; m.s
next

sub inside(byval x as long, byref p1 as Plain, byref p2 as Plain, byref n1 as Named, byref n2 as Named)
  dim q as Plain
  q = iif(x orelse x, p1, p2)
  dim m as Named
  m = iif(x andalso x, n1, n2)
  print x; q.v; m.v; " "; m.s
end sub
inside(1, p1, p2, n1, n2)
inside(0, p1, p2, n1, n2)
