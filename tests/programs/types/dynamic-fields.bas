' Dynamic array fields: resized, filled, read, bounded and erased through the
' descriptor each structure carries; constructed and destroyed with it.
type Bag
  count as integer
  items(any) as integer
  tag as string
end type

type Names
  list(any) as string
  grid(any, any) as integer
end type

type Box
  inner as Bag
end type

sub showBag(byref b as Bag)
  print b.tag; ":"; lbound(b.items); ubound(b.items);
  for i as integer = lbound(b.items) to ubound(b.items)
    print b.items(i);
  next
  print
end sub

scope
  dim b as Bag
  b.tag = "empty"
  showBag b
  redim b.items(1 to 5)
  for i as integer = 1 to 5
    b.items(i) = i * 10
  next
  b.tag = "five"
  showBag b
  redim preserve b.items(-1 to 6)
  b.items(-1) = -7
  b.items(6) = 66
  b.tag = "kept"
  showBag b
  dim c as Bag = b
  b.items(2) = 0
  c.tag = "copy"
  showBag c
  erase b.items
  b.tag = "erased"
  showBag b
end scope

dim n as Names
print ubound(n.list)
redim n.list(2 to 4)
n.list(2) = "alpha"
n.list(3) = "beta" & "!"
n.list(4) = n.list(2) + "-" + n.list(3)
redim preserve n.list(2 to 5)
n.list(5) = string(3, "z")
for i as integer = lbound(n.list) to ubound(n.list)
  print i; " "; n.list(i); len(n.list(i))
next
erase n.list
print lbound(n.list); ubound(n.list)

redim n.grid(1 to 2, 0 to 3)
for r as integer = 1 to 2
  for k as integer = 0 to 3
    n.grid(r, k) = r * 100 + k
  next
next
print ubound(n.grid, 1); ubound(n.grid, 2); n.grid(2, 3); n.grid(1, 2)

dim p as Box ptr = new Box
redim p->inner.items(3)
p->inner.items(3) = 33
p->inner.tag = "heap"
showBag p->inner
delete p
