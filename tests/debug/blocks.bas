' Two loops whose bodies each declare a K of their own type: the debugger
' sees the K of the block it stops in
sub two()
    for i as long = 1 to 2
        dim k as long = i
        print k;
    next
    for i as long = 3 to 4
        dim k as double = i / 2
        print k;
    next
    print
end sub
two()
