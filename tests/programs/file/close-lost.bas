' Data lost at CLOSE or RESET that the program never learnt of (it did not
' read ERR after it) is named at the end, as for a file still open there,
' and a program that was ending well ends with status 3. Each case runs in
' a copy of this program; what it writes to standard error follows its
' status. The result of CLOSE as a function alone does not count as
' learning of it; reading ERR does.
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
    print "close gave"; r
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
dim kinds(7) as string = {"close", "reset", "pipe", "reopened", "function", "told", "fatal", "stop"}
for i = 0 to 7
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
