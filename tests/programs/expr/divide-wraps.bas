' Integer arithmetic wraps: the smallest LONG and LONGINT divided by -1 is
' itself and the remainder 0, whether the division is folded, seen by the
' optimiser, by the constant -1, in place, through parameters no optimiser
' follows, or through the 64-bit helpers of 32-bit code. Narrower values
' stored back wrap alike; an unsigned all-ones divisor is no -1.
function divL(byval a as long, byval b as long) as long
    return a \ b
end function
function modL(byval a as long, byval b as long) as long
    return a mod b
end function
function divQ(byval a as longint, byval b as longint) as longint
    return a \ b
end function
function modQ(byval a as longint, byval b as longint) as longint
    return a mod b
end function

sub seen()
    dim as long a = -2147483648, m = -1, q, r
    dim as longint c = -9223372036854775807ll - 1, n = -1, qq, rr
    q = a \ m : r = a mod m : qq = c \ n : rr = c mod n
    print "seen"; q; r; qq; rr
    q = a \ -1 : r = a mod -1 : qq = c \ -1 : rr = c mod -1
    print "by -1"; q; r; qq; rr
    q = a : q \= m : r = a : r mod= m : qq = c : qq \= n : rr = c : rr mod= n
    print "in place"; q; r; qq; rr
    q = a \ 2 : r = a mod 2 : qq = c \ 2 : rr = c mod 2
    print "by 2"; q; r; qq; rr
    q = (a + 7) \ m : r = (a + 7) mod m : qq = (c + 7) \ n : rr = (c + 7) mod n
    print "others"; q; r; qq; rr
end sub

sub narrow()
    dim as byte b = -128, bm = -1
    dim as short s = -32768, sm = -1
    b = b \ bm : s = s \ sm
    print "narrow"; b; s; cbyte(-128) mod bm; cshort(-32768) mod sm
end sub

sub unsignedAllOnes()
    dim as ulong u = 4294967295, seven = 7
    dim as ulongint uu = 18446744073709551615ull, seven8 = 7
    print "unsigned"; u \ u; u mod u; seven \ u; seven mod u;
    print uu \ uu; uu mod uu; seven8 \ uu; seven8 mod uu; seven \ 4294967295u; seven8 mod 18446744073709551615ull
end sub

dim as long q, r
dim as longint qq, rr
q = divL(-2147483648, -1) : r = modL(-2147483648, -1)
qq = divQ(-9223372036854775807ll - 1, -1) : rr = modQ(-9223372036854775807ll - 1, -1)
print "params"; q; r; qq; rr
q = clng(-2147483648) \ -1 : r = clng(-2147483648) mod -1
qq = (-9223372036854775807ll - 1) \ -1ll : rr = (-9223372036854775807ll - 1) mod -1ll
print "folded"; q; r; qq; rr
seen()
narrow()
unsignedAllOnes()
