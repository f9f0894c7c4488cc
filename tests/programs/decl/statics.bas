' STATIC and SHARED variables keep their values between calls; a STATIC
' dynamic array gets its bounds on the first call only.
DIM SHARED total AS INTEGER = 100
SUB tick(BYVAL n AS INTEGER)
    STATIC count AS INTEGER = 10
    STATIC d(1 TO n) AS INTEGER
    count = count + 1
    d(1) = d(1) + n
    total = total + 1
    PRINT count; d(1); total
END SUB
tick(2)
tick(3)
tick(4)
