' 16-bit and 8-bit division and remainder are worked in 32 bits on the
' widened operands; with every other register holding a value that waits
' for the rest of the expression, the widened result keeps its register
' until it is narrowed back.
DEFINT A-Z
DIM SHARED a AS INTEGER, b AS INTEGER, r AS INTEGER, k AS INTEGER
a = 100: b = 3: k = -7
r = b - (b OR (b AND (b + (b AND (42981 OR (a MOD 9))))))
PRINT r
r = b - (b OR (b AND (b + (b AND (42981 OR (a \ 9))))))
PRINT r
r = b + (b * (b + (b - (b + (a MOD k + 40000)))))
PRINT r
r = a + (b XOR (a + (b XOR (a + (b XOR ((a * 3) \ k))))))
PRINT r
FOR i = 1 TO 3
    r = i + (a - (i + (b * (i + (a MOD (i + 1) + 70000 - 70000)))))
    PRINT r;
NEXT
PRINT
