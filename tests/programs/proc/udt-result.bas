' A FUNCTION returning a TYPE through the caller's hidden pointer, by RETURN
' and by assigning the function's name
type P
  x as integer
  y as integer
end type
function mk(a as integer) as P
  dim r as P
  r.x = a: r.y = a * 2
  return r
end function
function mk2(a as integer) as P
  dim r as P
  r.x = a
  mk2 = r
end function
dim q as P = mk(3)
print q.x; q.y
q = mk2(5)
print q.x
