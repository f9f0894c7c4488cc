' Under -exx an element of a dynamic array without elements is runtime
' error 6 naming the line, however the array became empty: never
' dimensioned, erased (also after REDIM of a larger array and in two
' dimensions), a string array, a local of a procedure, or a field. Each
' access runs in a copy of this program; LBOUND and UBOUND of the empty
' arrays stay 0 and -1, and arrays with elements are reached at their bounds.
type holder
    v(any) as long
end type
sub localArray()
    dim b() as double
    print b(0)
end sub
dim a() as integer
dim m() as short
dim s() as string
dim h as holder
dim as string kind, line1
dim as long r, i
kind = command(1)
if kind <> "" then
    select case kind
    case "never" : print a(0)
    case "erased" : redim a(2) : erase a : print a(1)
    case "shrunk" : redim a(100) : a(100) = 1 : erase a : a(0) = 5
    case "twodims" : redim m(1 to 3, 1 to 3) : erase m : print m(1, 1)
    case "strings" : redim s(4) : s(2) = "x" : erase s : print s(2)
    case "local" : localArray()
    case "field" : print h.v(0)
    end select
    print "not here"
    end
end if
print lbound(a); ubound(a); lbound(m, 2); ubound(m, 2); lbound(h.v); ubound(h.v)
redim a(2) : erase a
print lbound(a); ubound(a)
redim a(-2 to 3) : a(-2) = 1 : a(3) = 2
redim m(1 to 3, 2 to 4) : m(3, 4) = 3 : m(1, 2) = 4
print a(-2); a(3); m(3, 4); m(1, 2)
dim as string kinds(6) = {"never", "erased", "shrunk", "twodims", "strings", "local", "field"}
for i = 0 to 6
    r = shell(command(0) + " " + kinds(i) + " > child.out 2> child.err")
    print kinds(i); " status"; r
    open "child.err" for input as #1
    do until eof(1)
        line input #1, line1
        if line1 <> "" then print line1
    loop
    close #1
next
