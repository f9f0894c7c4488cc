function area(byval r as double) as double
    return 3.5 * r * r
end function

function half(byval x as single) as single
    return x / 2
end function

sub bump(byref n as integer, byref d as double)
    n += 5
    d *= 1.5
end sub

dim a(1 to 10) as integer
dim total as integer
for i as integer = 1 to 10
    a(i) = i * i - 3 * i
next
for i as integer = 10 to 1 step -1
    total += a(i) * (i mod 3)
next
print total
dim as integer n = 1
dim as double d = 2
bump n, d
print n, d
print area(2) + area(3) * 2, half(5) + half(7)
dim p as integer ptr = @a(4)
print *p, p[1], *(p + 2)
dim s as string = "abc"
s = s + "def" + str(n)
print s, len(s), mid(s, 2, 3)
dim as double acc = 0
for i as integer = 1 to 100
    acc = acc + 1 / i
next
print acc
dim as longint big = 1
for i as integer = 1 to 20
    big *= i
next
print big
