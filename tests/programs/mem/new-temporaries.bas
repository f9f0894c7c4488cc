' NEW whose constructor arguments or initialiser need temporaries (string
' results, concatenations): they are built after the allocation and destroyed
' once the object is constructed, in single, placement and looped NEWs.
type T
    declare constructor(byref s as string)
    declare destructor()
    s as string
end type
constructor T(byref s as string)
    this.s = s
end constructor
destructor T()
    print "bye "; this.s
end destructor

function tag(byval n as integer) as string
    return "n" & n
end function

sub inProc(byref who as string)
    dim p as T ptr = new T(tag(9) + who)
    print p->s
    delete p
end sub

dim who as string = "bob"
dim p as T ptr = new T("ann")
print p->s
dim q as T ptr = new T(str(3) + who)
print q->s

dim buf as zstring * 64
dim r as T ptr = new(@buf) T(tag(7))
print r->s
r->destructor()

' A null placement address constructs nothing.
dim z as T ptr = new(cptr(any ptr, 0)) T(tag(8) + who)
print z = 0

dim x as string ptr = new string(who + "!")
print *x

for i as integer = 1 to 3
    dim t as T ptr = new T(tag(i) + who)
    print t->s
    delete t
next
inProc(who)
delete p
delete q
delete x
