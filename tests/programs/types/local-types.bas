' Local types of one name in several procedures and in two scope blocks of
' one procedure: each is a type of its own
sub a1()
    type loc
        x as long
        y as double
    end type
    dim v as loc
    v.x = 3 : v.y = 1.5
    print v.x; v.y
end sub
sub a2()
    type loc
        p as short
        q as short
        r as byte
    end type
    dim v as loc
    static w as loc = (1, 2, 3)
    v.p = 4 : v.r = 9
    print v.p; v.r; w.q; sizeof(loc)
end sub
sub a3()
    type other
        s as zstring * 5
        n as longint
    end type
    dim o as other
    o.s = "hey" : o.n = 1234567890123
    print o.s; o.n
end sub
a1() : a2() : a3() : a1() : a2()
sub b1()
    scope
        type loc
            x as long
        end type
        dim v as loc
        v.x = 1
        print v.x;
    end scope
    scope
        type loc
            y as double
            z as byte
        end type
        dim v as loc
        v.y = 2.5
        print v.y; v.z
    end scope
end sub
b1()
