' A blank stands in the sign's place of a number that is not negative; ','
' moves to the next zone of 14 columns; the texts of doubles have 16 digits.
PRINT 42; -7
PRINT 1, 22, 333
PRINT 1 / 3, 2.5
PRINT 1e20; -1e-5
PRINT 0
