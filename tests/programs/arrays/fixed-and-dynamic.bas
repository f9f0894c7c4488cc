' A fixed array beside a dynamic one, with LBOUND and UBOUND of both: the
' runtime's descriptor type they share is declared once
dim f(1 to 3, -2 to 2) as integer
dim d() as integer
redim d(5)
d(5) = 9
f(3, 2) = 4
print lbound(d); ubound(d); lbound(f, 2); ubound(f, 2); d(5) + f(3, 2)
