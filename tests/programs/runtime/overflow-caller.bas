' Under -exx a stack overflow names the procedure it happened in only when
' the library is sure of it: HELPER, whose 8 KB frame runs out before it
' can name itself, is not blamed on WALKER, the recursive procedure that
' called it; the message says only that the stack overflowed. A procedure
' that overflows calling itself, with a frame of 8 KB or of a few bytes,
' is named. Each case runs in a copy of this program with stacks of
' several sizes, so that the stack runs out at different points of the
' procedures; its status is that of the runtime error.
sub helper(byval n as long)
    dim a(2000) as long
    a(1) = n
    if n = -1 then print a(1)
end sub
sub walker(byval n as long)
    dim b(10) as long
    b(1) = n
    helper(n)
    if n < 100000000 then walker(n + 1)
end sub
function deep(byval n as long) as long
    dim a(2000) as long
    a(1) = n
    if n < 100000000 then return deep(n + 1) + a(1)
    return 0
end function
function small(byval n as long) as long
    if n < 100000000 then return small(n + 1) + 1
    return 0
end function
dim as long r, i, j
dim s as string
select case command(1)
case "helper" : walker(1)
case "deep" : print deep(1)
case "small" : print small(1)
end select
if command(1) <> "" then end
dim as string kinds(2) = {"helper", "deep", "small"}
dim as long sizes(2) = {8192, 7777, 6543}
for i = 0 to 2
    for j = 0 to 2
        r = shell("ulimit -s" + str(sizes(j)) + " 2> /dev/null; " + command(0) + " " + _
                  kinds(i) + " 2> child.err")
        print kinds(i); ","; sizes(j); " KB: status"; r
        open "child.err" for input as #1
        do until eof(1)
            line input #1, s
            if s <> "" then print "  "; s
        loop
        close #1
    next
next
kill "child.err"
