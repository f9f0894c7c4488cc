' '@' takes the address of a CAST or CPTR primary with its member accesses,
' which is what OFFSETOF expands to.
type Inner
  x as short
  y as long
end type
type T
  a as byte
  c as short
  l as long
  inner as Inner
  arr(3) as long
end type
print offsetof(T, a); offsetof(T, c); offsetof(T, l); offsetof(T, inner); offsetof(T, inner.y); offsetof(T, arr(2))
dim t as T
dim p as any ptr = @t
dim q as short ptr = @cast(T ptr, p)->c
*q = 77
dim r as long ptr = @cptr(T ptr, p)->inner.y
*r = -5
dim e as long ptr = @cast(T ptr, p)->arr(2)
*e = 9
print t.c; t.inner.y; t.arr(2)
print cast(ubyte ptr, e) - cast(ubyte ptr, @t) = offsetof(T, arr(2))
dim s as string = "hey"
dim b as ubyte ptr = @strptr(s)[1]
print chr(*b)
