' Array fields are indexed from their lower bounds: writing every element
' leaves the field after them alone
type R
  a(-1 to 1, 2 to 3) as short
  b as integer
end type
dim r as R
r.b = 7
dim i as integer, j as integer
for i = -1 to 1: for j = 2 to 3: r.a(i, j) = i * 10 + j: next: next
print r.a(-1, 2); r.a(1, 3); r.a(0, 2); r.b
