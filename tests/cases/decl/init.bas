' Initialisers: brace lists, ANY, references, statics and VAR.
DIM a(1 TO 3) AS INTEGER = {1, 2}
DIM b(1 TO 3) AS INTEGER = {1, 2, 3, 4}
DIM c(0 TO ...) AS INTEGER = {1, 2, 3}
DIM m(1, 1) AS INTEGER = {1, 2}
DIM x AS INTEGER = ANY
DIM s AS STRING = ANY
DIM SHARED t AS STRING = "no"
DIM r AS INTEGER
STATIC k AS INTEGER = r
DIM BYREF rr AS INTEGER = r
VAR v1 = 1, v2 = "text"
VAR v3
REDIM dyn(3) AS INTEGER = {1, 2, 3, 4}
EXTERN ex AS INTEGER = 1
DIM y(1) AS INTEGER = {{1}}
