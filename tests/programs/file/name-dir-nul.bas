' NAME and DIR refuse a name holding CHR(0), as OPEN and KILL do: no system
' name can hold one, and the name cut there is another file. NAME is error
' 18 and touches nothing, in either name; DIR finds nothing, and a DIR
' without a pattern after it goes on with no search. Whole names still work.
dim s as string
open "victim" for output as #1 : print #1, "kept" : close #1
name "victim" + chr(0) + ".bak" as "renamed"
print "nul old name"; err
name "victim" as "renamed" + chr(0) + "x"
print "nul new name"; err
print "victim there: "; dir("victim") ; " renamed there: ["; dir("renamed*"); "]"
print "dir nul ["; dir("victim" + chr(0) + "*.none"); "]"
print "dir next ["; dir(); "]"
name "victim" as "renamed"
print "whole names"; err
print "dir ["; dir("renamed"); "] ["; dir("victim"); "]"
open "renamed" for input as #1 : line input #1, s : close #1 : print s
kill "renamed"
