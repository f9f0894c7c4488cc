' WIDTH, WIDTH #, COLOR, VIEW PRINT and CLS when the output is not a
' terminal: nothing but the text goes out, no runtime error is raised, and
' the zones and CSRLIN follow the text.
WIDTH 40
PRINT "a", "b", "c"
OPEN "w.txt" FOR OUTPUT AS #1
WIDTH #1, 20
PRINT #1, "x"
CLOSE #1
KILL "w.txt"
COLOR 2
COLOR , 3
VIEW PRINT 1 TO 10
CLS
PRINT "done"; CSRLIN
