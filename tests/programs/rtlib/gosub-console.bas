' GOSUB and RETURN; CLS and LOCATE write nothing when the output is not a
' terminal, yet CSRLIN and POS follow them; INKEY with no key; SWAP of
' strings; REDIM PRESERVE of a string array.
DIM n AS INTEGER
n = 1
GOSUB sub1
GOSUB sub1
PRINT "back"; n
CLS
LOCATE 2, 3
PRINT "x"; CSRLIN; POS(0)
DIM k AS STRING
k = INKEY$
PRINT "["; k; "]"
DIM a AS STRING, b AS STRING
a = "one": b = "two"
SWAP a, b
PRINT a; b
REDIM t(1 TO 2) AS STRING
t(1) = "first": t(2) = "second"
REDIM PRESERVE t(1 TO 3) AS STRING
t(3) = "third"
PRINT t(1); t(2); t(3)
END
sub1:
n = n * 10
RETURN
