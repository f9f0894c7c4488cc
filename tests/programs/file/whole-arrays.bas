' PUT # and GET # of whole arrays; LBOUND and UBOUND of one dynamic array.
type rec
    a as long
    b as short
end type
dim arr(1 to 2) as rec, back(1 to 2) as rec
arr(1).a = 5: arr(1).b = 6: arr(2).a = 7: arr(2).b = 8
dim n(0 to 3) as short = {1, 2, 3, 4}, m(0 to 3) as short
open "r.dat" for binary as #1
put #1, , arr()
put #1, , n()
print lof(1)
get #1, 1, back()
get #1, , m()
print back(1).a; back(1).b; back(2).a; back(2).b; m(0); m(3)
close #1
kill "r.dat"
dim d() as string
redim d(3 to 7)
print lbound(d); ubound(d)
