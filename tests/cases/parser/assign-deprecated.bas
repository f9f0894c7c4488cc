' Variables are made on first use; LET is a plain assignment keyword here.
let a = 1
a -= 1 : a *= 2 : a \= 3 : a shl= 1 : a mod= 5
s$ = "x" : s$ &= "y"
let(a, b) = 1
a
a b
1 = 2
