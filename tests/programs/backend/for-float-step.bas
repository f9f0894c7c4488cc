' FOR loops over SINGLE and DOUBLE counters whose STEP is known only when
' they run (a variable, an expression, a step of 0 that EXIT FOR ends), at
' module level and in a SUB; and the other places a float comparison
' becomes an integer: IIF, a truth value stored, an argument, SELECT CASE
' ranges.
function both(byval a as long, byval b as long) as long
    return a * 10 + b
end function

#macro stepping(pname, FT)
sub pname()
    dim as FT up = 0.25, down = -0.5, none = 0
    dim as long n
    for f as FT = 1 to 2 step up
        print f;
    next
    print " |";
    for f as FT = 2 to 1 step down
        print f;
    next
    print " |";
    for f as FT = -1 to -3 step down * 3 + up
        print f;
    next
    print " |";
    for f as FT = 5 to 4 step up
        print f;
    next
    for f as FT = 3 to 1 step none
        print f;
    next
    for f as FT = 1 to 2 step none
        n += 1
        if n = 3 then exit for
    next
    print n;
    dim as FT x = 1.5, y = 2.5
    dim as long t = x < y, u = x >= y
    print t; u; iif(x > y, 7, 8); iif(x * 2 <= y + 0.5, x, y); both(x = y, x <> y);
    for i as long = 0 to 3
        select case x * i
        case 0 to 1.4: print " a";
        case 1.5 to 3: print " b";
        case is > 4: print " c";
        case else: print " d";
        end select
    next
    print
end sub
#endmacro

stepping(singles, single)
stepping(doubles, double)
singles
doubles

dim as single fs = -0.5
for f as single = 2 to 1 step fs
    print f;
next
print
dim as double ds = 0.75
for d as double = -1 to 1 step ds
    print d;
next
print
