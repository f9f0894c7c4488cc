' Elements of STRING * 6, ZSTRING * 6 and WSTRING * 6 arrays of every kind
' (static, REDIM, DIM with variable bounds, a dynamic-array field, an array
' parameter) through each statement that writes or measures them: an
' element is cut and padded to its own length exactly as a static one, and
' nothing is written past it into the next element or beyond the array.
sub takes(byref x as string)
  print "<" & x & ">"; len(x)
  x = "0123456789"
end sub

dim shared plainS as string * 6, plainZ as zstring * 6, plainW as wstring * 6
' What GET reads: narrow text, and wide characters as 4-byte codes
dim shared srcS as zstring * 12 = "QRSTUVWXYZ"
dim shared srcW(0 to 9) as ulong
for i as integer = 0 to 9 : srcW(i) = asc("Q") + i : next
open "get.dat" for binary as #1
data "0123456789", "a longer text than six"

#macro exercise(title, a, plain, src)
  print title
  restore
  a(1) = "abcdefghij" : a(2) = "--" : a(3) = string(100000, "y")
  print "[" & a(1) & "][" & a(2) & "][" & a(3) & "]"; len(a(1)); len(a(3))
  lset a(1) = "ab" : rset a(2) = "ab"
  print "[" & a(1) & "][" & a(2) & "]"
  mid(a(1), 4) = "XYZWVU"
  print "[" & a(1) & "][" & a(2) & "]"
  input a(1), a(2)
  line input a(3)
  print "[" & a(1) & "][" & a(2) & "][" & a(3) & "]"
  read a(1), a(3)
  print "[" & a(1) & "][" & a(2) & "][" & a(3) & "]"
  put #1, 1, src
  get #1, 1, a(2)
  print "[" & a(1) & "][" & a(2) & "][" & a(3) & "]"
  plain = "pq"
  swap a(1), a(2)
  swap a(3), plain
  print "[" & a(1) & "][" & a(2) & "][" & a(3) & "][" & plain & "]"
  takes a(1)
  print "[" & a(1) & "][" & a(2) & "]"
#endmacro

' REDIM PRESERVE keeps the text, and the new elements start as a static
' array's do; ERASE and the bounds.
#macro resize(title, a)
  print title
  a(1) = "first" : a(2) = "second one"
  redim preserve a(1 to 5)
  print lbound(a); ubound(a); " [" & a(1) & "][" & a(2) & "][" & a(5) & "]"; len(a(5))
  a(5) = "fifth element"
  print "[" & a(4) & "][" & a(5) & "]"
  erase a
  print lbound(a); ubound(a)
  redim a(0 to 1)
  print "[" & a(0) & "]"; len(a(0))
#endmacro

sub paramZ(a() as zstring * 6, grows as boolean)
  exercise("parameter of zstring * 6", a, plainZ, srcS)
  if grows then
    resize("parameter of zstring * 6", a)
  end if
end sub

sub paramW(a() as wstring * 6, grows as boolean)
  exercise("parameter of wstring * 6", a, plainW, srcW())
  if grows then
    resize("parameter of wstring * 6", a)
  end if
end sub

type Holder
  s(any) as string * 6
  z(any) as zstring * 6
  w(any) as wstring * 6
  declare sub run()
end type

' The same field reached as a member of THIS
sub Holder.run()
  exercise("method's field string * 6", s, plainS, srcS)
end sub

dim n as integer = 3
dim h as Holder
redim h.s(1 to n), h.z(1 to n), h.w(1 to n)

dim s1(1 to 3) as string * 6
exercise("static string * 6", s1, plainS, srcS)
redim s2(1 to 3) as string * 6
exercise("redim string * 6", s2, plainS, srcS)
dim s3(1 to n) as string * 6
exercise("variable bounds string * 6", s3, plainS, srcS)
exercise("field string * 6", h.s, plainS, srcS)
h.run()
dim s4(1 to 5) as string * 6
print "static string * 6 starts [" & s4(5) & "]"; len(s4(5))
resize("redim string * 6", s2)
resize("variable bounds string * 6", s3)
resize("field string * 6", h.s)

dim z1(1 to 3) as zstring * 6
exercise("static zstring * 6", z1, plainZ, srcS)
redim z2(1 to 3) as zstring * 6
exercise("redim zstring * 6", z2, plainZ, srcS)
dim z3(1 to n) as zstring * 6
exercise("variable bounds zstring * 6", z3, plainZ, srcS)
exercise("field zstring * 6", h.z, plainZ, srcS)
paramZ(z1(), false)
paramZ(z2(), true)
dim z4(1 to 5) as zstring * 6
print "static zstring * 6 starts [" & z4(5) & "]"; len(z4(5))
resize("variable bounds zstring * 6", z3)
resize("field zstring * 6", h.z)

dim w1(1 to 3) as wstring * 6
exercise("static wstring * 6", w1, plainW, srcW())
redim w2(1 to 3) as wstring * 6
exercise("redim wstring * 6", w2, plainW, srcW())
dim w3(1 to n) as wstring * 6
exercise("variable bounds wstring * 6", w3, plainW, srcW())
exercise("field wstring * 6", h.w, plainW, srcW())
paramW(w1(), false)
paramW(w2(), true)
dim w4(1 to 5) as wstring * 6
print "static wstring * 6 starts [" & w4(5) & "]"; len(w4(5))
resize("variable bounds wstring * 6", w3)
resize("field wstring * 6", h.w)
close #1
kill "get.dat"
