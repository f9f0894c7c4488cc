' configs: gas-linux-sse gas-linux-vec
' (-fpmode fast needs -fpu sse, which only these configurations give)
' Fast single-precision sine and cosine: a polynomial good to about 1.6e-4
' over the argument range; printed rounded to three decimals
DIM a(12) AS SINGLE = {0, 0.5, -0.5, 1, 1.5707963, 2, 3.1415927, -3.1415927, 4, 5.5, -7, 10, 100}
FOR k AS INTEGER = 0 TO 12
  DIM x AS SINGLE = a(k)
  DIM s AS SINGLE = SIN(x), c AS SINGLE = COS(x)
  PRINT USING "#####.### "; x; s; c; ABS(s - SIN(CDBL(x))) < 2e-4; ABS(c - COS(CDBL(x))) < 2e-4
NEXT
