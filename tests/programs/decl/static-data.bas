' Static data: shared arrays and fixed-length texts with initialisers.
DIM SHARED primes(0 TO 4) AS INTEGER = {2, 3, 5, 7, 11}
DIM SHARED label AS ZSTRING * 8 = "static"
DIM SHARED ratio AS DOUBLE = 1.25
DIM names(1 TO 2) AS STRING = {"ann", "bob"}
SUB report()
    STATIC seen(1 TO 3) AS INTEGER = {1, 1, 1}
    seen(2) = seen(2) + 1
    PRINT primes(4); " "; label; ratio; seen(2)
END SUB
report()
report()
PRINT names(1); " "; names(2)
