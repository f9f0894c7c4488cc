' A variable of module-level code that is not SHARED cannot be used inside a
' procedure, so there it hides nothing of its name, whichever way the name is
' reached: an ENUM member, a static method and a constant through the type's
' name, SIZEOF and LEN of the type, a variable and a type brought in by
' USING; in a SUB, a FUNCTION and a method alike. Module code still finds
' its own variables under those names.
enum Colors
  red, green, blue
end enum

type Vec
  a as long
  b as long
  const K = 4
  declare static function make() as integer
end type
static function Vec.make() as integer
  return 11
end function

namespace N
  dim shared q as integer = 3
  type Pt
    x as long
    y as long
    z as long
  end type
end namespace
using N

dim colors as string = "module"
dim vec as Vec
dim q as integer = 50
dim pt as double = 1.5

sub s()
  print Colors.green; Vec.make(); Vec.K; sizeof(Vec); len(Vec)
  print q; sizeof(Pt)
  dim p as Pt
  p.z = q + Colors.blue
  print p.z
end sub

function f() as integer
  q += 1
  return Vec.make() * Vec.K + Colors.blue + q
end function

type User
  cnt as integer
  declare sub show()
end type
sub User.show()
  dim p as Pt = (1, 2, 3)
  print cnt; Colors.red; Vec.K; p.y; N.q
end sub

s()
print f()
dim u as User = (7)
u.show()
vec.a = 9
print colors; " "; vec.a; q; pt; N.q
