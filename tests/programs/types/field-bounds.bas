' A dynamic array field declared with bounds starts with them in every
' instance: plain, in an array, copied, and after a later REDIM.
const N = 3
type Grid
    redim cells(1 to N, 0 to 1) as integer
    redim names(N) as string
    count as integer
end type

dim g as Grid
print lbound(g.cells, 1); ubound(g.cells, 1); lbound(g.cells, 2); ubound(g.cells, 2)
print lbound(g.names); ubound(g.names)
g.cells(3, 1) = 42
g.names(N) = "last"
print g.cells(3, 1); " "; g.names(3); g.cells(1, 0)

dim many(1) as Grid
many(1).names(2) = "two"
print ubound(many(0).names); ubound(many(1).cells, 1); " "; many(1).names(2)

dim h as Grid = g
print h.cells(3, 1); " "; h.names(3)
redim g.names(0 to 7)
print ubound(g.names); ubound(h.names)

sub show()
    dim inner as Grid
    print "local"; ubound(inner.cells, 1); ubound(inner.names)
end sub
show()
