' Divisions nested in divisors and dividends, forty deep: each guarded
' division names its operands once, so the C text stays linear in the
' nesting, and every backend divides alike.
#define D5(e) (x \ (1 + (y MOD (2 + (x \ (1 + (y MOD (2 + (x \ (1 + (y MOD (2 + (x \ (1 + (y MOD (2 + (x \ (1 + (y MOD (2 + e))))))))))))))))))))
#define Q5(e) (((((((e) * 3) \ 2) MOD 1000003) * 5) \ 4) MOD 999983)
dim as long x = 1000000, y = 7, r
r = D5(D5(D5(D5(D5(D5(D5(D5(y))))))))
print r
r = Q5(Q5(Q5(Q5(Q5(Q5(Q5(Q5(x * y))))))))
print r
r = (x \ (x \ (x \ (x \ (x \ (x \ (x \ (x \ (x \ (x \ (x \ y))))))))))) MOD (y \ (y \ (y \ (y \ 2))))
print r
