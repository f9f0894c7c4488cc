' OPEN of a directory fails in every mode, and so does a name holding CHR(0):
' no system name can hold one, and the name cut there is another file.
' KILL of such a name deletes nothing. PUT to a file opened ACCESS READ and
' GET from one opened ACCESS WRITE are illegal calls (error 1).
dim r as long
mkdir "adir"
r = open("adir" for input as #1) : print "dir input"; r
r = open("adir" for binary access read as #1) : print "dir binary"; r
r = open("adir" for output as #1) : print "dir output"; r
open "keep" for output as #2 : print #2, "kept" : close #2
r = open("keep" + chr(0) + "x" for input as #1) : print "nul input"; r
r = open("keep" + chr(0) + "x" for output as #1) : print "nul output"; r
r = kill("keep" + chr(0) + "x") : print "nul kill"; r
dim s as string
open "keep" for input as #2 : line input #2, s : close #2 : print s
dim v as long = 7
open "keep" for binary access read as #3
r = put(#3, 1, v) : print "put read-only"; r
close #3
open "keep" for binary access write as #3
r = get(#3, 1, v) : print "get write-only"; r
close #3
kill "keep" : rmdir "adir"
