' ON ... GOSUB jumps to the chosen label and comes back after the statement
ON 2 GOSUB s1, s2
PRINT "done"
END
s1: PRINT "s1": RETURN
s2: PRINT "s2": RETURN
