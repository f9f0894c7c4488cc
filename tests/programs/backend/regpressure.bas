' Expressions that keep more values alive than there are registers, calls
' in the middle of them (the registers a call clobbers give up their values
' first), conditional parts while values are held, and floats of both sizes
' held as their bits.
function f(byval x as integer) as integer
    return x * 3 + 1
end function

function g(byval a as double, byval b as single) as double
    return a / 2 + b
end function

function many(byval p1 as integer, byval p2 as integer, byval p3 as integer, byval p4 as integer, byval p5 as integer, byval p6 as integer, byval p7 as integer, byval p8 as integer, byval p9 as integer, byval p10 as integer, byval p11 as integer, byval p12 as integer, byval p13 as integer, byval p14 as integer, byval p15 as integer, byval p16 as integer) as integer
    return p1 * 1 + p2 * -2 + p3 * 3 + p4 * -4 + p5 * 5 + p6 * -6 + p7 * 7 + p8 * -8 + p9 * 9 + p10 * -10 + p11 * 11 + p12 * -12 + p13 * 13 + p14 * -14 + p15 * 15 + p16 * -16
end function

function fmany(byval u as double, byval v as single, byval w as double, byval z as integer, byval q as double, byval r as single, byval t as double, byval m as double, byval n as double, byval o as double) as double
    return u - v * 2 + w * 3 - z + q / 2 + r + t * m - n / o
end function

dim as integer a = 3, b = 5, c = 7, d = 11, e = 13, h = 17, k = 19
dim as integer arr(0 to 40)
for i as integer = 0 to 40
    arr(i) = i * i - 4
next
dim as longint big = 1234567890123
dim as double x = 2.5
dim as single y = 1.25

' fifteen and more products alive at once
print (a*b + c*d) * (e*h + k*a) - (b*c + d*e) * (h*k + a*c) + (a*d + b*e) * (c*h + d*k) _
    - ((a+b)*(c+d)*(e+h)*(k+a)) \ ((b+c)*(d+e) + 1) + (arr(a)*arr(b) + arr(c)*arr(d)) * (arr(1)+arr(2))
print a + f(b) * (c + f(d + f(e))) - f(h) * k + f(f(f(a)))
print (a + b) * iif(c > d, e * h, k * a) + iif(a < b, f(c), f(d)) * (e - h)
print x * y + g(x, y) * (x - y) + g(g(x, y), y * 2) - cdbl(y) / x
print big * a + big \ b - (big mod c) * (d + e)
print (arr(a) + arr(b)) * (arr(c) - arr(d)) + arr(arr(3) - 1) * arr(arr(2))
dim s as single = y * 3 + csng(x) * y - y / 4
print s, csng(s * s + y)
dim flag as boolean = (a < b) andalso (c < d) orelse (e > h)
print flag, (a > b) orelse (f(a) = 10)
print many(a*b, c*d, e*h, k*a, a+1, b+2, c+3, d+4, e+5, h+6, k+7, a*c, b*d, c*e, d*h, e*k)
print many(a*b, f(c)*d, e*h, k*f(a), a+1, b+2, c+3, d+4, e+5, h+6, k+7, a*c, b*d, f(c*e), d*h, e*k) + many(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16)
print fmany(x*2, y*3, x+y, a*b, x/4, y-1, x*x, y*y, x+1, y+2)
