' Float functions called as statements: each result is dropped from the
' x87 stack, so ten in a row and more in a loop leave room for the
' computations after them
function dv(byval x as double) as double
    return x * 1.5
end function
function sv(byval x as single) as single
    return x + 0.25
end function
dim a as double = 2, b as double = 3
dv 1 : dv 2 : dv 3 : dv 4 : dv 5
dv 6 : dv 7 : dv 8 : dv 9 : dv 10
print ((a + b) * (a - b)) / ((a * b) + (b / a)) + dv(a) * (b - (a - (b * a)))
sv 1 : sv 2 : sv 3 : sv 4 : sv 5 : sv 6 : sv 7 : sv 8 : sv 9 : sv 10
print a * b + dv(a) / 3 - sqr(b * 3)
for i as integer = 1 to 12
    dv i
    sv i
next
print dv(a) * dv(b) + a / b, sin(a) * cos(b) + atn(a / b)
