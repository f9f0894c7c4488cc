' Under -e the frame of a procedure whose first error check sits inside a
' block is known to the checks outside that block too.
sub tryOpen(byval n as long)
    if n > 0 then
        open "no/such/file" for input as #1
    end if
    on error goto failed
    open "no/such/file" for input as #1
    print "not here"
    exit sub
failed:
    print "sub caught"; err
end sub
dim n as long = 1
if n > 0 then
    open "check-in-block.bas" for input as #1
    close #1
end if
on error goto handler
open "no/such/file" for input as #1
print "not here"
end
handler:
print "main caught"; err
tryOpen(0)
