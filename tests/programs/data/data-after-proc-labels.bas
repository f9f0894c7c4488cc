' DATA after procedures whose last lines are labels: each DATA statement
' gets an array of its own, even where the labels share a name, and READ
' goes through them in source order
SUB a
L1:
END SUB
DATA 1
SUB b
L2:
END SUB
DATA 2
PRIVATE SUB c
L3:
END SUB
DATA 3
PRIVATE SUB d
L3:
END SUB
DATA 4
here:
DATA 5, 6
DIM v AS INTEGER, i AS INTEGER
FOR i = 1 TO 6
    READ v
    PRINT v;
NEXT
PRINT
RESTORE here
READ v
PRINT v
RESTORE
READ v
PRINT v
a : b : c : d
