' ON n GOTO picks the nth label; 0 and numbers past the list fall through.
dim i as integer
for i = -1 to 4
    on i goto one, two, three
    print "none"; i
    continue for
one:
    print "one"
    continue for
two:
    print "two"
    continue for
three:
    print "three"
next
sub show(byval n as integer)
    if n > 2 then return
    print "show"; n
end sub
show 1
show 3
