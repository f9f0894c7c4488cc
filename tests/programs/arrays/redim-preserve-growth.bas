' REDIM PRESERVE growing and shrinking one element at a time keeps spare
' room in the block: every element is still constructed once when it
' comes and destroyed once when it goes, places freed by shrinking come
' back fresh, and the bounds are what the program asked for.
type Counter
  id as integer
  declare constructor()
  declare destructor()
end type
dim shared as integer made, gone
constructor Counter()
  made += 1
  id = made
end constructor
destructor Counter()
  gone += 1
end destructor

dim i as integer
redim c(0 to 0) as Counter
for i = 1 to 100
  redim preserve c(0 to i) as Counter
next
print made; gone; ubound(c); c(100).id
redim preserve c(0 to 9) as Counter
print made; gone; ubound(c)
redim preserve c(0 to 19) as Counter
print made; gone; c(9).id; c(15).id
erase c
print made; gone; ubound(c)

redim s(1 to 1) as string
for i = 1 to 50
  redim preserve s(1 to i)
  s(i) = str(i)
next
redim preserve s(1 to 5)
redim preserve s(1 to 8)
print s(5); "["; s(6); "]["; s(8); "]"; ubound(s)
erase s
print ubound(s)

' Rows grow in place; a new column moves every element to its place.
redim g(1 to 1, 1 to 2) as long
for i = 1 to 30
  redim preserve g(1 to i, 1 to 2)
  g(i, 1) = i
  g(i, 2) = -i
next
redim preserve g(1 to 30, 1 to 3)
print g(7, 1); g(7, 2); g(7, 3); g(30, 2)
redim preserve g(1 to 2, 1 to 3)
redim preserve g(1 to 4, 1 to 3)
print g(2, 1); g(2, 2); g(3, 1); g(4, 2); ubound(g, 1); ubound(g, 2)
