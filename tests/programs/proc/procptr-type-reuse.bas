' One procedure-pointer type in several procedures, in a block and after
' it, and in the module's own code: each body that uses it can name it
sub twice(byval n as long)
    print n * 2
end sub
sub s
    dim fp as sub(byval n as long)
    fp = @twice
    fp(1)
end sub
sub t
    scope
        dim fp as sub(byval n as long)
        fp = @twice
        fp(2)
    end scope
    dim g as sub(byval n as long) = @twice
    g(3)
end sub
function u() as integer
    dim fp as sub(byval n as long)
    return fp = 0
end function
s
t
print u()
dim h as sub(byval n as long) = @twice
h(4)
