' RESTORE to line numbers inside SUBs and FUNCTIONs, before and after the
' DATA they name and to a line no DATA follows; READ of numbers and text
' across the chain of DATA lines
DECLARE SUB ToLater ()
DECLARE SUB ToFirst ()
DECLARE FUNCTION Nothing% ()
10 DATA 1, one
SUB ToLater
    RESTORE 40
END SUB
20 DATA 2, "two, three"
SUB ToFirst
    RESTORE
END SUB
30 DATA 3, three
FUNCTION Nothing%
    RESTORE 90
    READ n%
    Nothing% = n%
END FUNCTION
40 DATA 4, four, 4.5
FOR i = 1 TO 3
    READ n, s$
    PRINT n; s$;
NEXT
READ x
PRINT x
ToLater
READ n, s$, x
PRINT n; s$; x
ToFirst
READ n
PRINT n
PRINT Nothing%
RESTORE 20
READ n, s$
PRINT n; s$
90 END
