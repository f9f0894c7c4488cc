' RETURN of a TYPE with constructors copy-constructs the result, also where
' it goes to the caller's memory through a hidden pointer: a constructor call
' in a FUNCTION and an OPERATOR, a local with a STRING field, a 24-byte type,
' and constructions balanced by destructions
type Vec
  x as single
  y as single
  declare constructor(x as single, y as single)
end type
constructor Vec(x as single, y as single)
  this.x = x : this.y = y
end constructor
function add(a as Vec, b as Vec) as Vec
  return Vec(a.x + b.x, a.y + b.y)
end function
operator + (a as Vec, b as Vec) as Vec
  return Vec(a.x + b.x, a.y + b.y)
end operator

type Named
  n as string
  v as integer
end type
function makeNamed(s as string) as Named
  dim r as Named
  r.n = s : r.v = len(s)
  return r
end function

type Big
  a as double
  b as double
  c as double
  declare constructor()
end type
constructor Big()
  a = 1 : b = 2 : c = 3
end constructor
function makeBig() as Big
  return Big()
end function

dim shared as integer ctors, dtors
type T
  s as string
  declare constructor(v as integer)
  declare constructor(byref o as T)
  declare destructor()
end type
constructor T(v as integer)
  ctors += 1 : s = "v" & v
end constructor
constructor T(byref o as T)
  ctors += 1 : s = "copy of " & o.s
end constructor
destructor T()
  dtors += 1
end destructor
function fromLocal() as T
  dim r as T = T(7)
  return r
end function
function pick(n as integer) as T
  if n > 0 then return T(n)
  return T(-n + 100)
end function

dim as Vec p = Vec(1, 2), q = Vec(3, 4)
dim r as Vec = add(p, q)
print r.x; r.y
r = p + q + q
print r.x; r.y
dim n as Named = makeNamed("hello")
print n.n; n.v
dim b as Big = makeBig()
print b.a; b.b; b.c
scope
  dim x as T = fromLocal()
  print x.s
  x = pick(3)
  print x.s
  x = pick(0)
  print x.s
end scope
print ctors; dtors
