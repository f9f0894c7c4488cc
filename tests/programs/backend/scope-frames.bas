' Sibling scope blocks share frame space; locals, a string and an x87
' result living across blocks keep their values.
function half(byval x as double) as double
    dim outer as integer = 7
    scope
        dim a(99) as integer
        a(99) = outer
        scope
            dim d as double = x
            d /= 2
            if a(99) = 7 then return d
        end scope
    end scope
    return -1
end function

sub siblings()
    dim keep as integer = 11
    scope
        dim big(255) as integer
        for i as integer = 0 to 255 : big(i) = i : next
        print big(255); keep;
    end scope
    scope
        dim other(255) as integer
        dim s as string = "text"
        other(0) = keep + 1
        print other(0); " "; s; keep;
    end scope
    print keep
end sub

siblings()
print half(5)
dim total as double
for k as integer = 1 to 3
    scope
        dim v as double = half(k * 4)
        total += v
    end scope
next
print total
