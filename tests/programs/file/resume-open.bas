' RESUME retries the statement that failed once the handler has mended its cause.
ON ERROR GOTO fixname
f$ = "missing.txt"
OPEN "O", #1, "present.txt": CLOSE #1
OPEN f$ FOR INPUT AS #1
PRINT "opened "; f$
CLOSE #1
KILL "present.txt"
END
fixname:
PRINT "error"; ERR
f$ = "present.txt"
RESUME
