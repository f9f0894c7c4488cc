' VIEW PRINT needs TO before its last row; WIDTH # needs a file number.
view print 5
view print 1 to
width #, 3
dim n as long = screen(1)
color (1
