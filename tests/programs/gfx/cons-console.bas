' With a graphics screen open, PRINT and SCRN draw on the screen, while a
' file opened on CONS is still the console: the terminal (standard output)
' the program runs in.
screenres 64, 48
print "on the screen"
open cons for output as #1
print #1, "to the terminal"; 42
close #1
open scrn for output as #2
print #2, "also on the screen"
close #2
