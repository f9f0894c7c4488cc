' Empty and tiny procedures, a procedure with many locals of every size, a
' frame of a megabyte that recursion stacks up, and procedures that hold
' values across many calls (callee-saved registers kept for the caller).
sub nothing()
end sub

function one() as integer
    return 1
end function

function same(byval x as double) as double
    return x
end function

sub manylocals(byval seed as integer)
    dim as byte b1 = seed, b2 = seed + 1
    dim as short s1 = seed * 3, s2 = -seed
    dim as long l1 = seed * 100000, l2 = l1 \ 7
    dim as longint q1 = clngint(seed) * 10000000000, q2 = q1 + 5
    dim as single f1 = seed / 4, f2 = f1 * f1
    dim as double d1 = seed / 3, d2 = d1 * 2
    dim as ubyte ub = 250 + seed
    dim as ushort us = 65530 + seed
    dim as ulong ul = 4294967290 + seed
    dim as string t1 = "s" & seed, t2 = t1 & t1
    dim as integer arr(0 to 20)
    for i as integer = 0 to 20
        arr(i) = i * seed
    next
    dim as integer a1 = 1, a2 = 2, a3 = 3, a4 = 4, a5 = 5, a6 = 6, a7 = 7, a8 = 8
    dim as integer a9 = 9, a10 = 10, a11 = 11, a12 = 12, a13 = 13, a14 = 14, a15 = 15, a16 = 16
    print b1; b2; s1; s2; l1; l2; q1; q2
    print f1; f2; d1; d2; ub; us; ul; " "; t1; " "; t2
    print arr(20); a1 + a2 * a3 - a4 + a5 * a6 - a7 + a8 * a9 - a10 + a11 * a12 - a13 + a14 * a15 - a16
end sub

function deep(byval n as integer) as longint
    dim big(0 to 131071) as longint
    big(n) = n
    big(131071 - n) = n * 2
    if n = 0 then return 1
    return deep(n - 1) + big(n) + big(131071 - n)
end function

function keeper(byval n as integer) as integer
    dim as integer x = n * 2, y = n * 3
    return x * one() + y * one() + x * y * one() + one() * one()
end function

nothing()
print one(); same(2.5)
manylocals(3)
manylocals(-2)
print deep(6)
print keeper(4); keeper(keeper(1))
