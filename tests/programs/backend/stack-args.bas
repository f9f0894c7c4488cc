' Arguments beyond the registers: negative single constants on the stack,
' and stack arguments read through array indexes and pointers while the
' argument registers are being loaded
function singles(byval a as single, byval b as single, byval c as single, byval d as single, _
                 byval e as single, byval f as single, byval g as single, byval h as single, _
                 byval i as single, byval j as single, byval k as single) as double
    print a; b; c; d; e; f; g; h; i; j; k
    return a + b + c + d + e + f + g + h + i + j + k
end function
print singles(-1.5, 2, -3.25, 4, -5, 6.5, -7, 8, -9.75, -0.5, -1e30)

type Cell
    v as longint
    next_ as Cell ptr
end type

function longs(byval a as longint, byval b as longint, byval c as longint, byval d as longint, _
               byval e as longint, byval f as longint, byval g as longint, byval h as longint, _
               byval i as longint) as longint
    print a; b; c; d; e; f; g; h; i
    return a + b * 2 + c * 3 + d * 4 + e * 5 + f * 6 + g * 7 + h * 8 + i * 9
end function
dim arr(1 to 9) as longint
dim cells(1 to 3) as Cell
for k as integer = 1 to 9
    arr(k) = k * 11
next
for k as integer = 1 to 3
    cells(k).v = -k
    cells(k).next_ = @cells(k mod 3 + 1)
next
dim p as Cell ptr = @cells(1)
dim q as longint ptr = @arr(5)
dim n as integer = 4
print longs(arr(n), q[1], p->next_->v, arr(n * 2), p->next_->next_->v, q[-2], arr(9), p->v, q[n])
print longs(1, 2, 3, 4, 5, 6, arr(n - 1), p->next_->next_->next_->v, *q)
