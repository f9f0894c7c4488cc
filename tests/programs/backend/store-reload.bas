' A value stored into a ULONG (or UBYTE, USHORT) and read back at once as a
' wider type takes the unsigned value of what was stored, not the wider
' value it was computed from.
dim shared vb as byte
sub widen(byval p as ulongint)
    static u as ulong
    dim as ushort w
    dim as ubyte b
    dim as longint q
    u = (8 - vb) - 251
    p = u
    print p;
    w = vb - 1000
    q = w
    print q;
    b = vb - 300
    q = b
    print q
end sub
vb = 1: widen 1
vb = -5: widen 2
