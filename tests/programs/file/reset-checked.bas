' Under -e too, RESET that loses data goes on (it has no error check) and
' the end of the program names the file and ends with status 3; a handler
' does not change that. A CLOSE whose error reached the handler is not
' named again.
on error goto handler
open "/dev/full" for output as #1
print #1, "lost"
close #1
print "not here"
end
handler:
print "caught"; erl
open "/dev/full" for output as #2
print #2, "lost at reset"
reset
print "after reset"
