' An integer division by zero is the floating point error signal (runtime
' error 11 under -e) also where the optimiser sees the zero: a divisor
' initialised to 0 or never set, a remainder whose result is never read, a
' divisor the tree optimiser makes the constant 0, in place, in 64 bits;
' and through a parameter. Each case runs in a copy of this program; then
' the program itself divides by a zero it sees.
sub seen()
    dim as long b = 7, z = 0, r
    r = b \ z
    print r; " not here"
end sub
sub unset()
    dim as long b = 7, z, r
    r = b mod z
    print r; " not here"
end sub
sub unused()
    dim as long b = 7, z = 0, r
    r = b mod z
    print " not here"
end sub
sub made()
    dim as long b = 7, y = 3, r
    r = b \ (y * 0)
    print r; " not here"
end sub
sub self()
    dim as long b = 7, z = 0
    b \= z
    print b; " not here"
end sub
sub wide()
    dim as longint b = 7, z = 0
    print b mod z; " not here"
end sub
sub param(byval z as long)
    dim as long b = 7
    print b \ z; " not here"
end sub
dim as long r, i
dim s as string
if command(1) <> "" then
    print command(1);
    select case command(1)
    case "seen" : seen()
    case "unset" : unset()
    case "unused" : unused()
    case "made" : made()
    case "self" : self()
    case "wide" : wide()
    case "param" : param(0)
    end select
    end
end if
dim kinds(6) as string = {"seen", "unset", "unused", "made", "self", "wide", "param"}
for i = 0 to 6
    r = shell(command(0) + " " + kinds(i) + " 2> child.err")
    print " / status"; r
    open "child.err" for input as #1
    do until eof(1)
        line input #1, s
        if s <> "" then print s
    loop
    close #1
next
seen()
