' Field initialisers whose expressions make temporaries of a type with a
' destructor: every constructor of the type (implicit or written) builds
' and destroys its own, field by field, so each temporary ends before the
' next field's initialiser runs; bitfields, a field of a type with its own
' constructor, an array field, string fields, and objects that are local,
' STATIC, SHARED, made by NEW or passed as a temporary.
type R
  v as long
  declare constructor(byval x as long)
  declare destructor()
end type
constructor R(byval x as long)
  v = x
  print "make"; v
end constructor
destructor R()
  print "end"; v
end destructor
function mk(byval x as long) as R
  return R(x)
end function
function valOf(byref r as R) as long
  return r.v
end function
function textOf(byref r as R) as string
  return "t" & r.v
end function

type Tens
  n as long
  declare constructor(byval x as long)
end type
constructor Tens(byval x as long)
  n = x * 10
end constructor

' Only the implicit constructor.
type U
  a as long = valOf(mk(21))
  w : 5 as long = valOf(mk(22))
  h : 3 as ulong = valOf(mk(3))
end type

' Two written constructors use the same initialisers.
type T
  a as long = valOf(mk(5))
  b : 4 as ulong = valOf(mk(6))
  s as string = textOf(mk(8))
  l as string = textOf(mk(9)) & valOf(mk(10))
  k as Tens = Tens(valOf(mk(2)))
  arr(1) as long = {valOf(mk(11)), valOf(mk(12))}
  declare constructor()
  declare constructor(byval z as long)
end type
constructor T()
  print "T()"
end constructor
constructor T(byval z as long)
  print "T(z)"; z
  a += z
end constructor

sub showT(byref t as T)
  print t.a; t.b; " "; t.s; " "; t.l; t.k.n; t.arr(0); t.arr(1)
end sub
sub showU(byref u as U)
  print u.a; u.w; u.h
end sub

sub inProc()
  dim t as T
  showT t
  static st as U
  showU st
end sub

dim shared sh as T = T(100)
print "main"
showT sh
dim u as U
showU u
inProc()
dim p as U ptr = new U
showU *p
delete p
dim q as T ptr = new T(1)
showT *q
delete q
showT T(7)
