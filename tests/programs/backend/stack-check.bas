' configs: gas64-linux-x86_64
' (the stack check that -enullptr turns on is the 64-bit backend's own)
' With the stack check, a recursion whose frames pass the stack limit ends
' the program with a message before the frame that would pass it is built.
sub dive(byval n as integer)
    dim big(131071) as longint
    big(n) = n
    print n; big(n)
    dive(n + 1)
end sub
dive(1)
print "never"
