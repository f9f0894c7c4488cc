' INPUT with and without a prompt and question mark, several targets on one
' line, LINE INPUT keeping commas and blanks; input comes from standard input.
dim as string n
dim as integer a, b
dim as double d
input a, b
print a + b
input "Name"; n
print "Hello "; n
input "Age", a
print a + 1
input ; d
print d * 2
line input n
print "["; n; "]"
line input "Line: ", n
print n
line input "Asked"; n
print n
