' A write that never reaches its file is not a success: CLOSE of a file on a
' full device and of a pipe whose reader has gone returns error 3 and sets
' ERR (SIGPIPE does not end the program); a file still open at the end is
' named on standard error and the program ends with status 3. A copy of
' this program run with its standard output on a full device ends with 3;
' one writing past its file size limit gets error 3 (SIGXFSZ does not end it);
' one ending with a runtime error names the lost file and keeps its status.
dim as long r, i
dim s as string
if command(1) = "child" then
    print "lost"
    end
end if
if command(1) = "fatal" then
    open "/dev/full" for output as #1
    print #1, "lost at a fatal error"
    error 6
end if
if command(1) = "limit" then
    open "big.txt" for output as #1
    for i = 1 to 400
        print #1, string(99, "x")
    next
    r = close(#1)
    print "past the limit"; r; err
    kill "big.txt"
    end
end if
open "/dev/full" for output as #1
print #1, "x"
r = close(#1)
print "full device"; r; err
' More than a pipe holds, so the writing waits for the reader to end.
open pipe "true" for output as #2
for i = 1 to 2000
    print #2, string(60, "x")
next
r = close(#2)
print "pipe"; r; err
r = shell(command(0) + " child > /dev/full 2> /dev/null")
print "standard output"; r
r = shell(command(0) + " fatal 2> fatal.err")
print "fatal error"; r
open "fatal.err" for input as #4
do until eof(4)
    line input #4, s
    if s <> "" then print s
loop
close #4
kill "fatal.err"
r = shell("ulimit -f 8; " + command(0) + " limit")
print "limit child"; r
r = close(#9)
print "not open"; r
open "/dev/full" for output as #3
print #3, "lost at the end"
print "end"
