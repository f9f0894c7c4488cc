' DATA of numbers and strings read in order; RESTORE to the start and to a label.
data 1, "two, words", 3.5
dim a as integer, s as string, d as double
read a, s, d
print a; s; d
restore
read a
print a
restore more
read s
print s
more:
data "x", "y"
