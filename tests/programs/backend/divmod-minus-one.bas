' Divisors that are -1 at run time, with every register holding a value
' that waits for the rest of the expression, with dividends and divisors in
' memory (array elements, fields, parameters by reference) and with the
' result going back to memory in place: the quotient is the negated
' dividend, the remainder 0, and nothing around the division changes.
type Cell
    q as longint
    d as long
    m as long
end type
dim shared as long a(3) = {-2147483648, -7, 2147483647, 12}
dim shared as longint w(3) = {-9223372036854775807ll - 1, -7, 9223372036854775807ll, 12}
dim shared as long one = 1, minus = -1

sub inPlace(byref x as long, byref y as longint, byref d as long)
    x \= d : y mod= d
end sub

function mixed(byval b as long, byval k as long) as long
    dim as long r
    r = b - (b or (b and (b + (b and (42981 or (a(0) mod k))))))
    r += b + (b * (b + (b - (b + (a(1) \ k + 40000)))))
    return r
end function

dim as long i, r, m = -1
dim as longint s
dim c as Cell
for i = 0 to 3
    r = a(i) \ minus : s = w(i) \ minus
    print r; a(i) mod minus; s; w(i) mod minus
next
c.q = w(0) : c.d = -1 : c.m = a(0)
c.q \= c.d : c.m mod= c.d
print c.q; c.m
r = a(0) : s = w(0)
inPlace(r, s, m)
print r; s
print mixed(3, -1); mixed(3, 9)
for i = 1 to 3
    r = i + (a(i) - (i + (one * (i + (a(i) \ (i \ 2 - 2) + 70000 - 70000)))))
    print r; (a(i) \ m) mod (i + 1); (w(i) mod m) + i;
next
print
