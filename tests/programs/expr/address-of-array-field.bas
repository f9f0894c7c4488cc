' '@' of an array field named without index takes the field's address (its
' first element), so OFFSETOF of an array field gives the field's offset.
type Inner
    pad as byte
    v(1 to 2) as long
end type
type T
    a as long
    arr(3) as short
    b as long
    inn as Inner
    m(1, 2) as byte
end type
print offsetof(T, a); offsetof(T, arr); offsetof(T, b); offsetof(T, inn); offsetof(T, m)
print offsetof(Inner, v); offsetof(T, inn.v)
dim t as T
dim p as short ptr = @t.arr
p[2] = 7
print t.arr(2)
dim q as T ptr = @t
dim w as long ptr = @q->inn.v
w[1] = -3
print t.inn.v(2)
dim bp as byte ptr = varptr(t.m)
bp[4] = 5
print t.m(1, 1)
with t
    dim s as short ptr = @.arr
    s[1] = 11
end with
print t.arr(1)
