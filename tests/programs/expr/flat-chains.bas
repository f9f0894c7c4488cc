' Chains of thousands of operators, flat in the source (no operand nests in
' another), keep their value in an assignment, a condition, a result and a
' call argument, over LONG, DOUBLE, ULONGINT and comparisons: the C written
' for them reaches the value through temporaries of the chain's type
' instead of nesting that deep.
#define X10 x + x + x + x + x + x + x + x + x + x
#define X100 X10 + X10 + X10 + X10 + X10 + X10 + X10 + X10 + X10 + X10
#define X1000 X100 + X100 + X100 + X100 + X100 + X100 + X100 + X100 + X100 + X100
#define D10 d - d - d - d - d - d - d - d - d - d
#define D100 D10 - D10 - D10 - D10 - D10 - D10 - D10 - D10 - D10 - D10
#define U10 u xor u xor u xor u xor u xor u xor u xor u xor u xor u
#define U100 U10 xor U10 xor U10 xor U10 xor U10 xor U10 xor U10 xor U10 xor U10 xor U10
#define E10 (x = y) + (x = y) + (x = y) + (x = y) + (x = y) + (x = y) + (x = y) + (x = y) + (x = y) + (x = y)
#define E100 E10 + E10 + E10 + E10 + E10 + E10 + E10 + E10 + E10 + E10

dim shared as long x = 1, y = 1
dim as long total = X1000 + X1000 + X1000 + X1000 + X1000
print total

' d - d - ... - d: every d after the first is taken away
function spread(byval d as double) as double
    return D100 - D100 - D100 - D100 - D100 - D100 - D100 - D100 - D100 - D100
end function
' an even count of u cancels out: the last one is left
function same(byval u as ulongint) as ulongint
    return U100 xor U100 xor U100 xor U100 xor U100 xor U100 xor U100 xor U100 xor U100 xor U100 xor u
end function
function twice(byval x as long) as long
    if X1000 + X1000 + X1000 = 3000 * x then return X1000 + X1000 + x
    return 0
end function
print spread(0.5); " "; same(18446744073709551615ull); " "; hex(same(&h8000000000000001ull))
print twice(3); twice(X1000 + 7); twice(0)
' each comparison is true (-1)
print E100 + E100 + E100
