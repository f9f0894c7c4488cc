' The first program: a loop, a sum, PRINT of a string and a number
dim as integer i, s
s = 0
for i = 1 to 10
  s = s + i
next
print "Hello, world!"; s
