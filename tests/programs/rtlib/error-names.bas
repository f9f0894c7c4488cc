' With error locations on, a procedure gives its caller's module and
' function names back when it returns.
sub inner()
    print "in "; *erfn(); " of "; *ermn()
end sub
sub outer()
    inner()
    print "back in "; *erfn(); " of "; *ermn()
end sub
outer()
inner()
