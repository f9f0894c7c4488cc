' A structure with bitfields inside another keeps its alignment on every
' backend, so the outer structure has the same size and layout
type B
  a : 3 as integer
  b : 5 as integer
  c as long
end type
type O
  k as byte
  inner as B
end type
dim o as O
o.inner.a = 5: o.inner.b = 17: o.inner.c = 99
print o.inner.a; o.inner.b; o.inner.c; sizeof(O) = 3 * sizeof(integer)
