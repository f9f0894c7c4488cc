' A fatal signal under -exx flushes what the program wrote to its output and
' its files before the message: a stack overflow (reported as such, in the
' main program and in a thread), an integer division by zero, a write
' through a null pointer that no check saw. Each runs in a copy of this
' program; its status is that of the runtime error.
function deeper(byval n as long) as long
    dim a(100) as long
    a(1) = n
    if n > 0 then return deeper(n + 1) + a(1)
    return 0
end function
sub overflowInThread(byval p as any ptr)
    print deeper(1)
end sub
sub storeThrough(byval p as long ptr)
    *cast(long ptr, cast(integer, p) + 1) = 1
end sub
dim as long zero = 0, r, i
dim s as string
if command(1) <> "" then
    open "kept.txt" for output as #1
    print #1, "written by "; command(1)
    print command(1); " output";
    select case command(1)
    case "overflow" : print deeper(1)
    case "thread" : threadwait(threadcreate(@overflowInThread, 0))
    case "divide" : print 7 \ zero
    case "null" : storeThrough(0)
    end select
    print "not here"
    end
end if
dim as string kinds(3) = {"overflow", "thread", "divide", "null"}
for i = 0 to 3
    r = shell(command(0) + " " + kinds(i) + " 2> child.err")
    print " / status"; r
    open "kept.txt" for input as #1 : line input #1, s : close #1 : print s
    open "child.err" for input as #1
    do until eof(1)
        line input #1, s
        if s <> "" then print s
    loop
    close #1
next
