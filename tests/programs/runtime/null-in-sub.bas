' Under -exx a null pointer read in a SUB without a handler of its own is
' runtime error 7 there, even when the main code has ON ERROR: the main
' handler belongs to the main code's frame, not to the SUB's.
sub readThrough(byval p as long ptr)
    print "reading"
    print *p
    print "not here"
end sub
on error goto handler
readThrough(0)
print "not here either"
end
handler:
print "main handler"; err
