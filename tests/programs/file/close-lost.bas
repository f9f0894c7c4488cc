' Data lost at CLOSE or RESET that the program never learnt of (it did not
' read ERR after it) is named at the end, as for a file still open there,
' and a program that was ending well ends with status 3. Each case runs in
' a copy of this program; what it writes to standard error follows its
' status. Reading ERR counts as learning of it, and so does CLOSE used as a
' function: the program gets the error as its result.
dim as long r, i
dim s as string
select case command(1)
case "close"
    open "/dev/full" for output as #1 : print #1, "lost" : close #1
    print "after close"
case "reset"
    open "kept.txt" for output as #1 : print #1, "kept"
    open "/dev/full" for output as #2 : print #2, "lost"
    reset
    print "after reset"
case "pipe"
    open pipe "exit 3" for output as #3 : print #3, "x" : close #3
case "reopened"
    open "/dev/full" for output as #1 : print #1, "lost" : close #1
    open "kept.txt" for output as #1 : print #1, "kept" : close #1
case "function"
    open "/dev/full" for output as #1 : print #1, "lost"
    r = close(#1)
    if r <> 0 then print "close gave"; r
    open "/dev/full" for output as #3 : print #3, "lost"
    open "/dev/full" for output as #4 : print #4, "lost"
    print "close of all gave"; close()
case "earlier"
    ' A loss at an earlier CLOSE statement is still named.
    open "/dev/full" for output as #2 : print #2, "lost" : close #2
    open "/dev/full" for output as #2 : print #2, "lost"
    r = close(#2)
case "told"
    open "/dev/full" for output as #1 : print #1, "lost" : close #1
    if err = 3 then print "told"
    open "/dev/full" for output as #2 : print #2, "lost" : reset
    print "reset told"; err
case "fatal"
    open "/dev/full" for output as #1 : print #1, "lost" : close #1
    error 6
case "stop"
    open "/dev/full" for output as #1 : print #1, "lost" : close #1
    end 5
end select
if command(1) <> "" then end
dim kinds(8) as string = {"close", "reset", "pipe", "reopened", "function", "earlier", "told", _
    "fatal", "stop"}
for i = 0 to 8
    r = shell(command(0) + " " + kinds(i) + " 2> child.err")
    print kinds(i); ": status"; r
    open "child.err" for input as #1
    do until eof(1)
        line input #1, s
        if s <> "" then print "  "; s
    loop
    close #1
next
kill "child.err" : kill "kept.txt"
