' Locals declared in a loop body take their stack once: 200 000 rounds of
' a 4 KB block would need far more stack than a program has if each round
' took new space.
dim total as longint
for i as integer = 1 to 200000
    scope
        dim block(1023) as long
        dim s as string = "x"
        block(i mod 1024) = i
        total += block(i mod 1024) + len(s)
    end scope
next
print total
