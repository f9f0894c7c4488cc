' INPUT with a prompt, LINE INPUT, WRITE and PRINT USING, fed from standard input.
DIM a AS LONG
DIM s AS STRING
INPUT "num"; a
LINE INPUT s
PRINT a * 2; "["; s; "]"
WRITE a, s, 1.5
PRINT USING "##.##"; 3.14159
