' PALETTE USING and PALETTE GET USING stay inside the array the table lies
' in: a table shorter than the screen's colours, counted from the element
' given, is runtime error 6 and the statement neither reads nor writes; one
' that is long enough works from any element, in longs or longints.
open "/dev/stdout" for output as #1

' Reads the palette into p from its element first on; p keeps its marks
' when the statement fails.
sub getFrom(p() as long, byval first as integer, label as string)
    on local error goto failed
    for i as integer = lbound(p) to ubound(p)
        p(i) = -7
    next
    palette get using p(first)
    print #1, label; ": read"; p(first); p(first + 3);
    if first > lbound(p) then print #1, ", before it"; p(first - 1);
    print #1,
    exit sub
failed:
    print #1, label; ": error"; err; ", marks"; p(lbound(p)); p(ubound(p))
end sub

sub setFrom(p() as longint, byval first as integer, label as string)
    on local error goto failed
    palette using p(first)
    print #1, label; ": set"
    exit sub
failed:
    print #1, label; ": error"; err
end sub

sub getNone(label as string)
    on local error goto failed
    dim none() as long
    palette get using none
    print #1, label; ": read"
    exit sub
failed:
    print #1, label; ": error"; err
end sub

dim as long small(3), whole(255), tail(1 to 300)
dim as long c

' Four colours: four entries are enough.
screen 1
getFrom small(), 0, "4 colours, 4 entries"
getFrom small(), 1, "4 colours, 3 entries left"

' 256 colours.
screen 13
getFrom small(), 0, "256 colours, 4 entries"
getFrom whole(), 0, "256 colours, 256 entries"
getFrom whole(), 1, "256 colours, 255 entries left"
getFrom tail(), 45, "256 colours, from 45 of 300"
getFrom tail(), 46, "256 colours, from 46 of 300"
getNone "an array without elements"
palette get using whole
print #1, "a whole array:"; whole(3); whole(15)

dim as longint table()
redim table(9)
for i as integer = 0 to 9
    table(i) = &h3F
next
setFrom table(), 0, "256 colours from 10 longints"
palette get 5, c
print #1, "entry 5 unchanged: "; hex(c)
redim table(260)
for i as integer = 0 to 260
    table(i) = -1
next
table(9) = &h3F
setFrom table(), 4, "256 colours from 4 of 261 longints"
palette get 5, c
print #1, "entry 5 now: "; hex(c)
setFrom table(), 6, "256 colours from 6 of 261 longints"

' Without a handler the error ends the program at its line.
redim small2() as long
redim small2(15)
palette get using small2
print #1, "not reached"
