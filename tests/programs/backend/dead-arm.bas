' An ORELSE whose first operand is known before it runs leaves one side of
' its choice without any jump to it: the value computed before the choice
' is still where the rest of the condition reads it, also when SELECT
' blocks follow.
dim shared as ulong u1, u2, u3, u5
dim shared s as string
function check(byval p as string) as long
    dim r as long
    select case (8 and 7)
    case is <> 4
        if ((u5 <> 0) or (u1 >= u3)) or ((u2 <> u2) orelse (u2 > u3)) then r = 1
        select case len(s)
        case 20 to 189
            r += 10
        end select
        select case p
        case "trail  " to "Zq"
            r += 100
        end select
    end select
    return r
end function
u1 = 3: u2 = 7: u3 = 5: u5 = 0: print check("abc");
u1 = 7: u2 = 3: u3 = 5: u5 = 1: s = space(30): print check("x");
u1 = 1: u2 = 2: u3 = 3: u5 = 0: print check("Zz")
