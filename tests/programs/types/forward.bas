' Mutually referring TYPEs through aliases of pointers to types declared later
TYPE NP AS N PTR
TYPE AS M PTR MP
DIM p AS NP
TYPE N
    v AS LONG
    other AS MP
END TYPE
TYPE M
    w AS LONG
    back AS NP
END TYPE
DIM a AS N, b AS M
a.v = 1: b.w = 2
a.other = @b: b.back = @a
p = @a
PRINT p->v; p->other->w; p->other->back->v
