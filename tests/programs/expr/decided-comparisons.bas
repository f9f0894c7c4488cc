' Comparisons whose outcome the form of their operands gives away (an OR
' that sets a bit the other side lacks, an AND that clears one it has, a
' value compared with itself, a comparison's 0 or 1 against 2) keep their
' outcome in every statement that tests them, and what their operands do
' besides giving a value (a call, a conversion, a variadic fetch, an
' integer division) is still done. The last runs in a copy of this program.
dim shared as long a = 2, b = 3, calls, zero = 0
dim shared as ulong u = 5
dim shared as byte bb = 1
dim shared as longint big = 1
dim shared as single f = 2.5
dim as long ptr p = @a
dim as long n = 0
if command(1) = "divide" then
    print iif((a \ zero) or 1, "divided", "not divided")
    print "not here"
    end
end if

print iif(a or 1, "iif or", "no")
if a or 1 then print "if or"
if (a and 2) = 1 then print "no" else print "if and"
if (u or 8) <> 3 then print "ulong or"
if (bb or 1) = 0 then print "no" else print "byte or"
if (big or 4) = 0 then print "no" else print "longint or"
if ((a or 1) and 3) = 0 then print "no" else print "nested"
if (a < b) = 2 then print "no" else print "relational"
print (a or 1) = 0; (a = a); (a <> a); (a <= a); (p = p); (a + b = b + a); (f = f)
print iif(a = a, "iif self", "no")
while a or 4
    n += 1
    if n = 3 then exit while
wend
do
    n += 1
loop until (a or 1) <> 0
print n
if 0 orelse (a or 1) then print "orelse"
if a andalso (b or 2) then print "andalso"
if (a or 1) andalso (b and 4) = 1 then print "no" else print "andalso false"
select case a or 1
case 0 : print "no"
case else : print "select"
end select

function counted(byval v as long) as long
    calls += 1
    return v
end function
function fetch cdecl(byval n as long, ...) as long
    dim args as cva_list
    cva_start(args, n)
    dim r as long = 0
    if (cva_arg(args, long) or 1) = 0 then r = -1
    r += cva_arg(args, long)
    cva_end(args)
    return r
end function
sub inside(byval v as long)
    if (v or 1) = 0 orelse v <> v then print "no" else print "sub"
end sub
type box
    as long v
    declare function same() as long
end type
function box.same() as long
    return iif((v or 1) <> 0 andalso v = v, 1, 0)
end function
if (counted(a) or 1) = 0 then print "no"
print calls; iif(counted(a) = counted(a), " calls", " no"); calls
if (cint(f) or 1) = 0 then print "no" else print "cint"
print fetch(2, 10, 20)
inside(a)
dim as box x = (7)
print x.same()
dim as string s
print " / status"; shell(command(0) + " divide 2> child.err")
open "child.err" for input as #1
do until eof(1)
    line input #1, s
    if s <> "" then print s
loop
close #1
