' FOR loops over SINGLE and DOUBLE counters in the qb dialect whose STEP is a
' variable or an expression, at module level and in a SUB; a float
' comparison stored, and given to IIF-free arithmetic.
DECLARE SUB Steps (h!)

h! = .5
Steps h!
FOR k! = 0 TO 1 STEP h!
    PRINT k!;
NEXT
PRINT
d# = -.25
FOR k# = 1 TO .5 STEP d#
    PRINT k#;
NEXT
PRINT
FOR k# = 1 TO .5 STEP d# * 2
    PRINT k#;
NEXT
PRINT
t% = k# < h!
PRINT t%; (k# > h!) * 3

SUB Steps (h!)
    s! = -h!
    FOR k! = 1 TO 0 STEP s!
        PRINT k!;
    NEXT
    PRINT
    FOR k# = 0 TO 1 STEP h! / 2
        PRINT k#;
    NEXT
    PRINT
END SUB
