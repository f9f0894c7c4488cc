' Threads open, write and close their own files through FREEFILE at the
' same time; the main thread reads them back after waiting for all
const THREADS = 8
const LINES = 300
dim shared failures(1 to THREADS) as long

sub writer(byval slot as long, byval path as string)
    dim as long i, f
    for i = 1 to LINES
        ' reopen now and then so numbers are taken and given back often
        if i mod 50 = 1 then
            f = freefile
            if open(path for append as #f) <> 0 then failures(slot) += 1
        end if
        print #f, "t" & slot & " n" & i & " " & path
        if i mod 50 = 0 then close #f
    next
end sub

dim h(1 to THREADS) as any ptr
dim i as long
for i = 1 to THREADS
    kill "thr" & i & ".txt"
next
for i = 1 to THREADS
    h(i) = threadcall writer(i, "thr" & i & ".txt")
next
for i = 1 to THREADS
    threadwait h(i)
next
dim as long f, n, bad, k
dim as string l, want
for i = 1 to THREADS
    f = freefile
    open "thr" & i & ".txt" for input as #f
    n = 0
    bad = 0
    do until eof(f)
        line input #f, l
        n += 1
        want = "t" & i & " n" & n & " thr" & i & ".txt"
        if l <> want then bad += 1
    loop
    close #f
    kill "thr" & i & ".txt"
    print "file"; i; ":"; n; " lines,"; bad; " wrong,"; failures(i); " failed opens"
next
