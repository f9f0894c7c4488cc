' A structure holding an anonymous union passed by value to a thread: the
' union is one member of its real size, so the fields after it arrive
type Tagged
    union
        d as double
        bits as longint
    end union
    x as double
end type
type Mixed
    a as long
    union
        i as long
        s as single
    end union
    c as short
end type
dim shared seen as string

sub tagged(byval t as Tagged, byval m as Mixed)
    seen = str(t.d) + str(t.x) + str(m.a) + str(m.i) + str(m.c)
end sub

dim t as Tagged
dim m as Mixed
t.d = 1.5 : t.x = -2.25
m.a = 11 : m.i = 22 : m.c = 33
dim h as any ptr = threadcall tagged(t, m)
threadwait h
print seen
print sizeof(Tagged); sizeof(Mixed)
