' More errors of the functions; the statements after them still parse
dim as string s = "x"
dim as integer i
print abs("text")
print type(1, 2)
print len(s
print cvd(1.5) + cvs(s)
print "still parsing"; i
