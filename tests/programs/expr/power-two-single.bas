' A single raised to the power 2 is a double, squared after widening: the
' same digits from a variable, an array element, a field and a pointer
type holder
    v as single
end type
dim x as single = 3.14159265
dim arr(1 to 2) as single = {1.1, 2.2}
dim h as holder
h.v = 0.3
dim p as single ptr = @arr(2)
print x ^ 2
print arr(1) ^ 2, arr(2) ^ 2
print h.v ^ 2, *p ^ 2
dim s as single
s = x ^ 2 : print s
dim d as double = 1.1
print d ^ 2
dim i as long = 7
print i ^ 2
