' Threads that PRINT at once keep each statement's line whole, its items,
' zone and TAB included: a copy of this program prints from four threads
' into a file, and every line read back is one thread's line, complete and
' in its order.
const THREADS = 4, LINES = 300
sub printer(byval id as any ptr)
    dim n as long = cast(integer, id)
    for i as long = 1 to LINES
        print "thread"; n; " line"; i, "zone"; tab(40); "end"
    next
end sub
dim as long i, good, bad
if command(1) = "child" then
    dim t(THREADS - 1) as any ptr
    for i = 0 to THREADS - 1
        t(i) = threadcreate(@printer, cast(any ptr, i + 1))
    next
    for i = 0 to THREADS - 1
        threadwait(t(i))
    next
    end
end if
shell command(0) + " child > lines.txt"
' A whole line: its thread's number and next line number, the zone and the
' tab column at their places, nothing of another line in it.
dim as string s
dim as long counts(1 to THREADS), n, k
open "lines.txt" for input as #1
do until eof(1)
    line input #1, s
    n = val(mid(s, 8))
    k = instr(s, " line")
    if n >= 1 and n <= THREADS and left(s, 7) = "thread " and k > 0 andalso _
       val(mid(s, k + 5)) = counts(n) + 1 and mid(s, 29, 4) = "zone" and _
       mid(s, 40) = "end" and instr(2, s, "thread") = 0 then
        counts(n) += 1
        good += 1
    else
        bad += 1
        if bad < 5 then print "broken: "; s
    end if
loop
close #1
kill "lines.txt"
print "whole lines"; good; ", broken"; bad
