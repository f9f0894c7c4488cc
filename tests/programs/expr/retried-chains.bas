' Long chains whose every link builds more than one operation: a structure
' meeting a number or a string goes through its CAST operators (each link
' tries the operation again with a converted operand), a join of more
' string results than the runtime holds in one piece of its pool, ORELSE
' and ANDALSO chains in a module that declared an object whose type needs
' initialising (in a SUB that has ended), and an IIF ^ chain whose values
' all wait while the powers are taken; in procedures and at module level.
type T
  v as long
  declare operator cast() as long
  declare operator cast() as string
end type
operator T.cast() as long
  return v
end operator
operator T.cast() as string
  return "<" & v & ">"
end operator
type Holder
  s as string
end type
sub made()
  dim h as Holder
  h.s = "made"
end sub
made()

#define P10 t + t + t + t + t + t + t + t + t + t
#define P100 P10 + P10 + P10 + P10 + P10 + P10 + P10 + P10 + P10 + P10
#define M10 t - t - t - t - t - t - t - t - t - t
#define M100 M10 - M10 - M10 - M10 - M10 - M10 - M10 - M10 - M10 - M10
#define X10 t * t * t * t * t * t * t * t * t * t
#define X100 X10 * X10 * X10 * X10 * X10 * X10 * X10 * X10 * X10 * X10
#define E10 t = t = t = t = t = t = t = t = t = t
#define E100 E10 = E10 = E10 = E10 = E10 = E10 = E10 = E10 = E10 = E10
#define J10 t & t & t & t & t & t & t & t & t & t
#define J100 J10 & J10 & J10 & J10 & J10 & J10 & J10 & J10 & J10 & J10
#define O10 z orelse z orelse z orelse z orelse z orelse z orelse z orelse z orelse z orelse z
#define O100 O10 orelse O10 orelse O10 orelse O10 orelse O10 orelse O10 orelse O10 orelse O10 orelse O10 orelse O10
#define A10 x andalso x andalso x andalso x andalso x andalso x andalso x andalso x andalso x andalso x
#define A100 A10 andalso A10 andalso A10 andalso A10 andalso A10 andalso A10 andalso A10 andalso A10 andalso A10 andalso A10
#define I10 iif(x, 1, 3) ^ iif(x, 1, 3) ^ iif(x, 1, 3) ^ iif(x, 1, 3) ^ iif(x, 1, 3) ^ iif(x, 1, 3) ^ iif(x, 1, 3) ^ iif(x, 1, 3) ^ iif(x, 1, 3) ^ iif(x, 1, 3)
#define I100 I10 ^ I10 ^ I10 ^ I10 ^ I10 ^ I10 ^ I10 ^ I10 ^ I10 ^ I10

' each chain in a procedure of its own: gcc -O2 takes minutes over one
' procedure that holds all of them
sub sums(byref t as T)
  ' 1 + 2000 t, then 1 - 2000 t
  print 1 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100 + P100
  print 1 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100 - M100
end sub
sub products(byref t as T)
  ' t is 1 or -1: the product has the sign of an even count
  print 3 * X100 * X100 * X100 * X100 * X100 * X100 * X100 * X100 * X100 * X100
  ' (1 = t) is -1 or 0, and every later comparison with t false
  print 1 = E100 = E100 = E100 = E100 = E100 = E100 = E100 = E100 = E100 = E100
end sub
sub joined(byref t as T)
  ' more string results alive at once than the runtime keeps in one piece
  print len("a" & J100 & J100 & J100)
end sub
sub choices(byval x as long, byval z as long)
  print O100 orelse O100 orelse O100 orelse O100 orelse O100 orelse O100 orelse O100 orelse O100 orelse x
  print A100 andalso A100 andalso A100 andalso A100 andalso A100 andalso A100 andalso A100 andalso A100 andalso z
  ' 2 to the power of 1 all along, and once of 2 when z is 0
  print iif(x, 2, 5) ^ I100 ^ I100 ^ I100 ^ I100 ^ I100 ^ I100 ^ I100 ^ I100 ^ I100 ^ iif(z, 1, 2) ^ I100
end sub

dim t as T
dim as long x = 1, z = 0
for i as long = 1 to -1 step -2
  t.v = i
  sums(t)
  products(t)
  joined(t)
  choices(x, z)
  z = 1
next
print 1 + P100 + P100 + P100 + P100 + P100 - M100 - M100 - M100 - M100 - M100
print len(J100 & J100 & J100)
print O100 orelse O100 orelse O100 orelse O100 orelse O100 orelse x; A100 andalso A100 andalso A100 andalso A100 andalso z
print iif(x, 2, 5) ^ I100 ^ I100 ^ I100 ^ I100 ^ iif(z, 1, 2) ^ I100 ^ I100 ^ I100
