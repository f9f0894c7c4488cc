' The same numbers in the qb dialect: a blank follows every number.
print 1; 2, 3
print
print -4;
print 5
print 1.5, -2.25; 100000
? 7; : ? 8
print 1,
print 2
