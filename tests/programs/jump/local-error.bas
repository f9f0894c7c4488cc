' ON LOCAL ERROR inside a SUB handles the SUB's errors; the module's handler is back after it.
SUB risky (n AS INTEGER)
    ON LOCAL ERROR GOTO fail
    ERROR n
    PRINT "resumed in sub"; n
    EXIT SUB
fail:
    PRINT "sub caught"; ERR
    RESUME NEXT
END SUB
ON ERROR GOTO outer
risky 11
ERROR 13
PRINT "end"
END
outer:
PRINT "outer caught"; ERR
RESUME NEXT
