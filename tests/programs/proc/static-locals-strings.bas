' STATIC locals with and without initialisers in procedures that also use
' string literals, FOR loops, scope blocks and string functions: each
' procedure's symbols are freed when it ends, and the storage of what comes
' after them must still be written
function counter() as long
    static n as long = 100
    n += 1
    return n
end function
function label(byval i as long) as string
    static prefix as string
    static calls as integer = 0
    calls += 1
    if calls = 1 then prefix = "item"
    dim t as string = prefix & str(i)
    for k as integer = 1 to 2
        t = t + "-" + ltrim(str(k))
    next
    return t
end function
sub acc(byval v as double)
    static total as double = 0.5
    static hist(1 to 3) as long = {1, 2, 3}
    total += v
    hist(1) += 1
    print "total"; total; hist(1); hist(3)
end sub
function fact(byval n as long) as longint
    dim r as longint = 1
    for i as long = 2 to n
        r *= i
    next
    function = r
end function
function pick(byval i as integer) as string
    select case i
    case 1 : function = "one"
    case 2 : function = "two"
    case else : function = "many" + string(i, "!")
    end select
end function
sub scopes()
    for i as integer = 1 to 2
        dim s as string = "s" & i
        static seen as integer = 0
        seen += 1
        scope
            dim inner as string = s + ucase("x")
            static z as long = 7
            z += i
            print inner; z; seen
        end scope
    next
end sub
print counter(), counter()
print label(1), label(2)
acc(1) : acc(2.25)
print fact(10), fact(15)
print pick(1), pick(2), pick(4)
scopes()
scopes()
print mid("hello world", 7), left("abc", 2) + right("xyz", 1), instr("banana", "na")
