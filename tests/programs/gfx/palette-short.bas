' Without error checks a palette table shorter than the screen's colours
' is left alone, and so is the palette: the statement only sets ERR.
screen 13
open "/dev/stdout" for output as #1
dim as long p()
redim p(3)
for i as integer = 0 to 3
    p(i) = &h3F
next
palette get using p
print #1, "get:"; err; p(0); p(3)
err = 0
palette using p
print #1, "set:"; err
dim as long c
palette get 1, c
print #1, "entry 1: "; hex(c)
' Long enough again: both work.
redim p(255)
err = 0
palette get using p
print #1, "get:"; err; p(1); p(15)
