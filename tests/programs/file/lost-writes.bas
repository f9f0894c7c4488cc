' A write that never reaches its file is not a success: CLOSE of a file on a
' full device and of a pipe whose reader has gone returns error 3 and sets
' ERR (SIGPIPE does not end the program); a file still open at the end is
' named on standard error and the program ends with status 3. A copy of
' this program run with its standard output on a full device ends with 3;
' one writing past its file size limit gets error 3 (SIGXFSZ does not end it).
dim as long r, i
if command(1) = "child" then
    print "lost"
    end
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
r = shell("ulimit -f 8; " + command(0) + " limit")
print "limit child"; r
r = close(#9)
print "not open"; r
open "/dev/full" for output as #3
print #3, "lost at the end"
print "end"
