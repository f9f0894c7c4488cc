' Local types made after the procedures that held other local types have
' ended (their symbols freed, the records' places taken by the new types)
' are types of their own, under a name of their own or the name again
sub a()
    type P : x as long : end type
    dim v as P
    v.x = 41
    print sizeof(v); v.x + 1
end sub
sub b()
    type P : x as double : end type
    dim v as P
    v.x = 2.5
    print sizeof(v); v.x * 2
end sub
a()
b()
scope
    type Q : s as short : end type
    dim w as Q
    w.s = -3
    print sizeof(w); w.s
end scope
sub c()
    type P : s as short : t as short : u as short : end type
    dim v as P
    v.u = 7
    print sizeof(v); v.u
end sub
sub d()
    type Q : b as byte : l as long : end type
    dim v as Q
    v.l = 1234567
    print sizeof(v); v.l
end sub
c()
d()
a()
