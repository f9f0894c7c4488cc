' The function forms giving error codes, the short OPEN form, INPUT(), RANDOM records with LEN, LOCK and UNLOCK.
dim r as long
r = open("missing.txt" for input as #3)
print "open missing:"; r = 0
open "O", #1, "t4.txt"
print #1, "abcdefgh"
close #1
open "t4.txt" for input access read as #1
print input(3, #1); input(2, 1)
print close(#1)
open "t5.dat" for random as #2 len = 4
dim v as long
for v = 10 to 13
    put #2, v - 9, v
next
get #2, 3, v
print v; lof(2)
lock #2, 1 to 2
unlock #2, 1 to 2
print put(#2, 5, v); get(#2, 1, v); v
close
kill "t4.txt": kill "t5.dat"
dim code as long = name("nothere", "x")
print code <> 0
