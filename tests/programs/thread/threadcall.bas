' Threads started with THREADCALL: scalar, string, structure and by-reference
' arguments; every thread writes its own slot, so the output does not
' depend on scheduling
type Pair
    a as long
    b as single
end type
type Wide
    d as double
end type
dim shared results(1 to 4) as double
dim shared texts(1 to 4) as string

sub scalars(byval slot as long, byval b as byte, byval u as ushort, byval big as longint, byval x as double)
    results(slot) = b + u + big / 1000000000 + x
end sub

sub named(byval slot as long, s as string)
    texts(slot) = "<" + s + ">"
end sub

sub byvaltext(byval slot as long, byval s as string, byval z as zstring ptr)
    texts(slot) = s + "|" + *z
end sub

sub pairs(byval slot as long, byval p as Pair, byval w as Wide)
    results(slot) = p.a + p.b + w.d
end sub

sub bump(byref counter as long, byval by as long)
    counter += by
end sub

dim h(1 to 4) as any ptr
dim i as long
for i = 1 to 4
    h(i) = threadcall scalars(i, -i, 1000 * i, 3000000000ll, i / 4)
next
for i = 1 to 4
    threadwait h(i)
next
for i = 1 to 4
    print results(i)
next

' the string is copied for each thread: changing it afterwards changes nothing
dim s as string = "abc"
for i = 1 to 3
    h(i) = threadcall named(i, s + str(i))
next
h(4) = threadcall named(4, s)
s = "changed"
for i = 1 to 4
    threadwait h(i)
next
for i = 1 to 4
    print texts(i)
next

' a BYVAL STRING and a ZSTRING PTR into a temporary of the statement are
' copied for the thread too
h(1) = threadcall byvaltext(1, s + "!", s + "?")
h(2) = threadcall byvaltext(2, "lit", "eral")
threadwait h(1)
threadwait h(2)
print texts(1); " "; texts(2)

dim p as Pair
dim w as Wide
p.a = 40 : p.b = 2.5 : w.d = 0.25
h(1) = threadcall pairs(1, p, w)
threadwait h(1)
print results(1)

' a by-reference variable is shared with the thread
dim counter as long = 5
h(1) = threadcall bump(counter, 37)
threadwait h(1)
print counter
