' SELECT CASE AS CONST through jump tables whose bias lies beyond the 32-bit
' range, at its edges and below zero; values below the bias and past the
' span go to CASE ELSE.
sub probe(byval v as longint)
    select case as const v
    case 4294967296: print "2^32";
    case 4294967297, 4294967299: print "2^32+1/3";
    case 4294967300: print "2^32+4";
    case else: print "else";
    end select
    print " ";
end sub

sub edge(byval v as longint)
    select case as const v
    case 2147483647: print "max32";
    case 2147483648: print "max32+1";
    case 2147483650: print "max32+3";
    case else: print "else";
    end select
    print " ";
end sub

sub low(byval v as longint)
    select case as const v
    case -3000000000: print "-3e9";
    case -2999999998: print "-3e9+2";
    case else: print "else";
    end select
    print " ";
end sub

sub small(byval v as integer)
    select case as const v
    case -2: print "m2";
    case 0: print "z";
    case 3: print "three";
    case else: print "else";
    end select
    print " ";
end sub

for d as longint = -1 to 5
    probe(4294967296 + d)
next
print
for d as longint = -1 to 4
    edge(2147483647 + d)
next
print
for d as longint = -1 to 3
    low(-3000000000 + d)
next
print
for v as integer = -3 to 4
    small(v)
next
print
