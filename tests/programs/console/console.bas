' WIDTH, COLOR, VIEW PRINT and SCREEN in their statement and function forms, on a console that is no terminal.
dim w as long = width
print w > 0, width() = w
width 80, 25
width , 50
width lprint 132
open "w.txt" for output as #1
width #1, 40
close #1
color , 1
color (2, 3)
color (2), 3
color 7
dim c as ulong = color()
view print
view print 2 to 20
dim s as long = screen(1, 1)
dim p as long = screen()
print "done"
kill "w.txt"
