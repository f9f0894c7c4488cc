' DEFxxx types names by their first letter; OPTION BASE moves the default lower bound.
DEFSTR S
DEFDBL D-E
OPTION BASE 1
DIM s1, d1, count%
DIM values(3)
s1 = "text"
d1 = 1.5
count% = 7
values(1) = 10
values(3) = 30
PRINT s1; d1; count%
PRINT values(1); values(3)
OPTION NOKEYWORD run
SUB run
    PRINT "own run"
END SUB
run
