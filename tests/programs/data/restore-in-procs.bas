' RESTORE and READ inside SUBs, FUNCTIONs, a constructor and methods, to
' labels defined before and after them, to the start and to a label no DATA
' follows: the chain of DATA tables stays whole, numbers and strings are
' read across it, and a table named by a RESTORE before its DATA gets the
' size its DATA statement gives it
data 1, "one"
sub toStart()
    restore
end sub
sub toLater()
    restore later
end sub
function readNum() as integer
    dim n as integer
    read n
    return n
end function
function readText() as string
    dim s as string
    read s
    return s
end function
type Cursor
    n as integer
    declare constructor()
    declare sub toMiddle()
    declare function take() as string
end type
constructor Cursor()
    restore middle
end constructor
sub Cursor.toMiddle()
    restore middle
end sub
function Cursor.take() as string
    dim s as string
    read s
    return s
end function
early:
data 2, "two"
middle:
data 3, "three"
sub toEarly()
    restore early
end sub
function toNothing() as integer
    restore nothing
    return readNum()
end function
later:
data 4, "four", 5.5
dim d as double
print readNum(); readText()
dim c as Cursor
print readNum(); readText()
toStart
print readNum(); readText();
print readNum(); readText();
print readNum(); readText();
print readNum(); readText();
read d
print d
print "["; readText(); "]"; readNum()
toLater
print readNum(); readText()
c.toMiddle
print readNum(); c.take()
toEarly
print c.take(); readNum()
print toNothing(); "["; readText(); "]"
restore early
print readNum()
nothing:
