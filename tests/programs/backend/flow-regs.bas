' Values held in registers while control flow runs through the middle of
' an expression (IIF, ANDALSO, ORELSE, checks), calls inside expressions,
' loops with branches and labels, nested IFs without ELSE, SELECT CASE
' tables, ON GOTO and GOSUB around held values.
function f(byval x as integer) as integer
    return x * 3 + 1
end function

function g(byval x as integer) as integer
    dim r as integer = x
    if x > 10 then r = r - 10
    if x > 100 then r = r \ 2
    return r
end function

function pick(byval a as integer, byval b as integer, byval c as integer) as integer
    return iif(a > b, iif(b > c, a * b, a - c), iif(a > c, b + c, f(c) - a))
end function

sub counters(byval n as integer)
    dim as integer evens, odds, threes, big, i
    for i = 1 to n
        if i mod 2 = 0 then evens += 1
        if i mod 3 = 0 then
            threes += 1
            if i > n \ 2 then big += 1
        end if
        if (i and 1) then odds += 1
        if i = 7 then continue for
        if i > n - 2 then exit for
    next
    print evens; odds; threes; big; i
end sub

function classify(byval k as integer) as integer
    select case as const k
    case 0: return 100
    case 1, 2: return 200 + k
    case 4 to 6: return 400 + k * f(k)
    case 9: return -9
    case else: return k * 1000
    end select
end function

function ranges(byval x as double) as string
    select case x
    case is < -1.5: return "low"
    case -1.5 to 0: return "neg"
    case 0.5, 1.5, 2.5: return "half"
    case is > 100: return "high"
    case else: return "mid"
    end select
end function

dim as integer a = 3, b = 5, c = 7, d = 11, e = 13, h = 17, k = 19
dim as integer t

' held values across the branches of IIF, with calls on both sides
print a * b + iif(c > d, f(e), f(h)) * (k + iif(a < b, g(e * h), g(k)))
print (a + b) * (c + d) - iif(e > h, a, iif(k > h, f(f(b)), c)) * (d - a) + iif(a = 3, 1, 2)
for t = 0 to 4
    print pick(t, 2, 1); pick(2, t, 3); pick(1, 3, t);
next
print

' ANDALSO and ORELSE as values, nested, beside arithmetic
dim flag as boolean
flag = (a < b andalso f(c) > d) orelse (e > h andalso g(k) < 0)
print flag; (a * b > c * d) orelse (f(a) + f(b) = f(c) - 2); (a > 0) andalso (b > 0) andalso (c < 0)
print a * (1 - ((b > c) orelse (d > e))) + b * (1 - ((a < b) andalso (c < d)))

' loops with nested IFs without ELSE and labels
counters 20
counters 9
dim as integer total, i, j
for i = 1 to 6
    for j = i to 6
        if j = i then continue for
        if (i + j) mod 4 = 0 then
            if i > 2 then
                total += i * j
            end if
        end if
        if j > 5 then exit for
    next
    if total > 60 then exit for
next
print total; i; j

i = 0
do
    i += 1
    if i = 3 then continue do
    if i > 12 then exit do
    total = total + iif(i mod 2, i, -i) * f(i)
loop while i < 20
print total; i

' SELECT CASE tables and ranges
for t = -1 to 10
    print classify(t);
next
print
print ranges(-2); " "; ranges(-1); " "; ranges(0.5); " "; ranges(1); " "; ranges(101)

' ON GOTO inside a loop
for t = 1 to 4
    on t goto one, two, three
    print "none";
    goto done
one:
    print "one";
    goto done
two:
    print "two";
    goto done
three:
    print "three";
done:
    print t * f(t);
next
print

' calls inside expressions, nested
print f(a) + f(b) * f(c) - f(f(d) - f(e)) * g(f(h)) + g(g(g(k * 100)))
print f(a + f(b + f(c + f(d)))) - g(a * f(b) + c * f(d) - e * f(h))
