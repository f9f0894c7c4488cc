' Initialisers whose expressions need temporaries (a BYREF argument built
' from an expression): field defaults, a constructed SHARED variable and a
' parameter default; each place that uses one gets temporaries of its own.
function tag(byref s as string) as string
    return "<" + s + ">"
end function

type Rec
    label as string = tag("x" + "y")
    n as integer = len(tag("abc"))
end type

type Holder
    text as string
    declare constructor(byref s as string)
end type
constructor Holder(byref s as string)
    text = s
end constructor

dim shared held as Holder = Holder(tag("p" + "q"))

sub greet(byref s as string = tag("a" + "b"))
    print "greet "; s
end sub

sub inner()
    dim r as Rec
    print "inner "; r.label; r.n
    greet()
end sub

dim r1 as Rec
print r1.label; r1.n
dim many(2) as Rec
print many(2).label; many(0).n
inner()
greet()
greet("given")
print held.text
for i as integer = 1 to 3
    dim again as Rec
    again.label += str(i)
    print again.label;
next
print
