' Without -e an integer division by zero ends the program by the floating
' point error signal (status 136 from the shell), also where the optimiser
' sees the zero. A copy of the program divides so for a remainder whose
' result is never read; then the program itself divides, unless the copy
' went on, which shows in what it prints as it ends normally.
sub unused()
    dim as long b = 7, z = 0, r
    r = b mod z
    print "unused: not here"
end sub
sub seen()
    dim as long b = 7, z = 0, r
    r = b \ z
    print r; " not here"
end sub
dim as long r
if command(1) <> "" then
    unused()
    end
end if
r = shell(command(0) + " unused 2> child.err")
if r <> 136 then
    print "unused: status"; r
    end 1
end if
seen()
