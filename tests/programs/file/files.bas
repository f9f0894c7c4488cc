' Text files written, appended and read back; binary PUT and GET of scalars, strings and whole arrays; SEEK, LOC, LOF, EOF, FREEFILE, NAME and KILL.
dim f as long = freefile
open "t1.txt" for output as #f
print #f, "hello"; 42
write #f, "a,b", 3.5
close #f
open "t1.txt" for append as #1
print #1, "more"
close
dim s as string, t as string, d as double
open "t1.txt" for input as #1
line input #1, s
print "["; s; "]"
input #1, t, d
print t; d
print eof(1)
line input #1, s
print s; eof(1)
close #1
open "t2.bin" for binary as #2
dim n as long = 258, a(1 to 3) as short = {1, 2, 3}
put #2, , n
put #2, , "xyz"
put #2, , a()
print loc(2); lof(2)
seek #2, 1
dim m as long, b(1 to 3) as short, z as string = space(3)
get #2, , m
get #2, , z
get #2, , b()
print m; z; b(1); b(2); b(3); seek(2)
close #2
name "t2.bin" as "t3.bin"
kill "t3.bin"
kill "t1.txt"
print "ok"
