' Here names take their type from DEFxxx and from suffixes.
DEFINT A-Z
DIM x
DIM x
DIM s$ AS STRING
DIM BYREF r(3) AS INTEGER
DEFINT AB
DEFLNG C-A
DIM b
DIM b AS LONG
