' In the qb dialect a number is also followed by a blank.
PRINT 5; -5; 7
PRINT 1, 2
