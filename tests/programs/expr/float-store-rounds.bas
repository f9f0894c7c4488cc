' A store into a SINGLE or DOUBLE variable rounds the value to the
' variable's type, however the optimiser keeps it in registers: a value
' computed wider (x87) and stored loses its excess bits
dim as single a = 1, b = 3, s, t
dim as double d, x = 1, y = 3, q, p, e
s = a / b
d = s
print d
' single by single, stored, then used again
t = s * b
print t = a; cdbl(t) - 1
' double by double, each step stored
q = x / y
p = q * y
e = p - x
print e; p = x
' a running sum in a single variable
s = 0
for i as integer = 1 to 10
    s = s + a / b
next
d = s
print d
' a stored single passed on and compared with its own value
function half(byval v as single) as double
    return v
end function
s = a / b
print half(s) - cdbl(s)
' the same through a procedure's local
function third(byval m as single, byval n as single) as double
    dim as single u = m / n
    dim as double w = u
    return w
end function
print third(a, b)
