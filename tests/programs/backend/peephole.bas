' Code shapes the peephole rewrites: a fresh value stored to its slot and
' read back (rules 2 and 6), a float's bits kept in a general register and
' spilled (rule 3), a value moved back where it came from (rule 1), and a
' jump to the label right after it (rule 9). Each rewrite that dropped a
' value still needed would change what this prints.
function half(byval x as double) as double
    return x / 2
end function

function scale(byval s as single, byval k as integer) as single
    return s * k
end function

function twice(byval k as integer) as integer
    return k * 2
end function

dim as double d = 10.5
dim as single s = 1.5
dim as integer i = 7, j = -3
dim as longint q = 9876543210

for n as integer = 1 to 4
    if n = 1 then
        print half(d) + half(d * n); scale(s, n) - s
    elseif n = 2 then
        print d * half(d) - half(half(d)); scale(scale(s, n), i)
    elseif n = 3 then
        print (i + j) * half(i) + q \ n; s * d - scale(s, j)
    else
        print iif(i > j, half(d), d) + iif(s > 1, scale(s, 3), s)
    end if
next
print q * i - j * half(q), csng(d) * s + csng(half(i))
print (i * j + i) * twice(j - i) + twice(i) * (i - j), q + twice(twice(i)) * j
