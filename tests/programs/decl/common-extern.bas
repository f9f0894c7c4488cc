' COMMON variables and arrays, and a module's own definition of an EXTERN.
COMMON SHARED c AS INTEGER
COMMON SHARED arr() AS INTEGER
DIM arr(1 TO 3) AS INTEGER
c = 4
arr(2) = 7
SUB show()
    PRINT c; arr(2)
END SUB
show()
EXTERN ext_v ALIAS "ext_v" AS INTEGER
DIM ext_v AS INTEGER = 12
PRINT ext_v
