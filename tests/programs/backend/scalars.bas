dim shared total as double
sub addup(byval a as double, byval b as single, byval c as integer, byval d as longint)
    total = total + a * b + c - d
end sub
scope
    dim as double x = 1.25
    dim as integer i
    for i = 1 to 4
        addup x * i, i / 2, i * 3, i * 100000
    next
end scope
print total
dim as boolean ok = total < 0
print ok, not ok
dim as ulong big = 4000000000
print big, big \ 3, big mod 7, cdbl(big)
dim as short h = -32768
print h, -h, abs(h + 1)
