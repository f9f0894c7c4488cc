' A FUNCTION returning a TYPE of a float word and an integer word, in both
' orders: both words of the result arrive
type M
  a as double
  b as integer
end type
type N
  b as integer
  a as double
end type
function mm(v as integer) as M
  dim r as M
  r.a = v / 2: r.b = v
  return r
end function
function nn(v as integer) as N
  dim r as N
  r.b = v: r.a = v / 4
  nn = r
end function
dim z as M = mm(7)
print z.a; z.b
dim w as N
w = nn(9)
print w.b; w.a
