' An integer division or MOD by zero is the floating point error signal
' (runtime error 11 under -exx) at every width and signedness, also where
' the optimiser can see that the divisor is zero; a nonzero divisor the
' optimiser cannot see divides as usual. Each case runs in a copy of this
' program.
dim as long zero = 0, seven = 7, r
dim as longint zero8 = 0
dim as ulong uzero = 0
dim as ubyte bzero = 0
dim as integer i
dim s as string
if command(1) <> "" then
    print command(1);
    select case command(1)
    case "long" : print seven \ zero
    case "longint-mod" : print 7ll mod zero8
    case "ulong" : print 7u \ uzero
    case "ubyte-mod" : print cubyte(9) mod bzero
    case "self" : seven \= zero : print seven
    end select
    print "not here"
    end
end if
dim as long three = 3
print seven \ three; seven mod three; -seven \ three; -seven mod three
print 100000000000ll \ clngint(three); 4000000000u \ cuint(three)
dim kinds(4) as string = {"long", "longint-mod", "ulong", "ubyte-mod", "self"}
for i = 0 to 4
    r = shell(command(0) + " " + kinds(i) + " 2> child.err")
    print " / status"; r
    open "child.err" for input as #1
    do until eof(1)
        line input #1, s
        if s <> "" then print s
    loop
    close #1
next
