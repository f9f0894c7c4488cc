' Far constant offsets on symbols reached through the global offset table
' (position-independent code): an element of an array bound far from 0,
' found by a variable and by a constant index, and pointers moved far from
' such symbols and indexed back.
extern ext(-300000000 to -299999997) as longint
extern as long counted
sub touch(byval i as long)
    ext(i) = 5
    ext(-299999998) = 6
    dim as ubyte ptr p = cast(ubyte ptr, @counted) - 3000000000
    p[3000000001] = 9
    (cast(ubyte ptr, @ext(-300000000)) + 3000000000)[-2999999998] = 10
end sub
