' Under -e, CLOSE of a file whose data could not be written raises error 3,
' which the program's handler catches; without a handler the end of the
' program names the line.
on error goto handler
open "/dev/full" for output as #1
print #1, "x"
close #1
print "not here"
end
handler:
print "caught"; err; erl
open "/dev/full" for output as #2
print #2, "y"
on error goto 0
close #2
print "not here either"
