' A procedure with GOSUB, whose locals the C backend declares volatile:
' the C it writes compiles without a warning at -O 2, its locals reached by
' address (pointers, arrays, records, strings, by-reference arguments) too
option gosub
type Rec
    a as long
    b as double
    s as string
end type
sub bump(byref n as long)
    n += 1
end sub
function twice(byval n as long) as long
    twice = n * 2
end function
sub work(byval start as long)
    dim as long k = start, arr(3), i
    dim as Rec r
    dim as long ptr p = @k
    dim as ubyte ptr q = cast(ubyte ptr, @arr(0))
    dim as zstring * 8 z = "zs"
    dim as string t = "t"
    dim as function(byval as long) as long f = @twice
    dim as Rec copy
    gosub change
    print k; *p; arr(1); arr(3); r.a; r.b; r.s; z; t; f(k); q[4]
    copy = r
    swap k, arr(2)
    print copy.a; copy.s; k; arr(2)
    exit sub
change:
    k = f(k)
    *p += 1
    for i = 0 to 3 : arr(i) = i * 10 : next
    q[4] = 11
    r.a = 5 : r.b = 0.25 : r.s = "rec"
    bump(r.a)
    bump(arr(3))
    z = z + "!"
    t = t + z
    return
end sub
work 3
