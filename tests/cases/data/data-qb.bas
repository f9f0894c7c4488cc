' In the qb dialect DATA may stand in blocks, but not in a procedure.
IF 1 THEN
    DATA 1, 2
END IF
SUB s
    DATA 3
END SUB
