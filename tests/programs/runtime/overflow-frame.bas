' configs: gcc-linux gcc-linux-x86_64 gas-linux gas-linux-sse gas-linux-vec llvm-linux llvm-linux-x86_64
' (the 64-bit assembler backend checks frame sizes itself under -exx and ends with its own message)
' A procedure whose local frame is larger than the stack overflows before
' it can name itself under -exx: the message says only that the stack
' overflowed, never naming the procedure that called it (a procedure, a
' thread's procedure or the main program). A procedure that recurses
' until the stack runs out is still named, and so is one whose frame fits
' and that overflows calling itself. Each case runs in a copy of this
' program with an 8 MB stack; its status is that of the runtime error.
sub huge()
    dim a(4000000) as long
    a(5) = 1
    print a(5)
end sub
sub caller()
    huge()
end sub
sub inThread(byval p as any ptr)
    huge()
end sub
function deeper(byval n as long) as long
    dim a(2000) as long
    a(1) = n
    if n > 0 then return deeper(n + 1) + a(1)
    return 0
end function
sub fits()
    dim a(500000) as long
    a(1) = 1
    print deeper(a(1))
end sub
dim as long r, i
dim s as string
select case command(1)
case "main" : huge()
case "caller" : caller()
case "thread" : threadwait(threadcreate(@inThread, 0, 1024 * 1024))
case "fits" : fits()
end select
if command(1) <> "" then end
dim as string kinds(3) = {"main", "caller", "thread", "fits"}
for i = 0 to 3
    r = shell("ulimit -s 8192 2> /dev/null; " + command(0) + " " + kinds(i) + " 2> child.err")
    print kinds(i); ": status"; r
    open "child.err" for input as #1
    do until eof(1)
        line input #1, s
        if s <> "" then print "  "; s
    loop
    close #1
next
kill "child.err"
