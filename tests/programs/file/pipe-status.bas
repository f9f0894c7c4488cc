' CLOSE of a pipe waits for its command: a command that failed (a status
' other than 0, or killed by a signal) is error 3, as a failed write is, in
' either direction. A command that writes and is stopped because the
' program read no further is not a failure. Each result is read from ERR
' too, so the program knows of it and its end reports nothing more.
dim as long r, i
dim s as string
dim writers(4) as string = {"cat > /dev/null", "cat > /dev/full 2> /dev/null", "exit 3", "kill -9 $$", _
    "cat > /dev/null; exit 1"}
for i = 0 to 4
    open pipe writers(i) for output as #1
    print #1, "some text"
    r = close(#1)
    print "write to "; writers(i); ":"; r; err
next
dim readers(4) as string = {"echo one", "echo two; exit 2", "echo three; kill -TERM $$", _
    "yes", "exec 1>&- 2>&-; echo lost"}
for i = 0 to 4
    open pipe readers(i) for input as #1
    line input #1, s
    r = close(#1)
    print "read from "; readers(i); ": "; s; r; err
next
open pipe "exit 4" for output as #1
print #1, "x"
close #1
print "statement"; err
