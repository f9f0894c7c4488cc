' Every relation of doubles and singles, as values and as conditions, over
' ordered pairs, equal pairs, a huge value and NaN.
dim vals(4) as double = {-1.5, 0, 2, 2, 1e300}
dim z as double = 0
vals(4) = z / z
dim s as string
for i as integer = 0 to 4
    for j as integer = 0 to 4
        dim a as double = vals(i), b as double = vals(j)
        dim fa as single = a, fb as single = b
        s = str(a > b) & str(a < b) & str(a = b) & str(a <> b) & str(a >= b) & str(a <= b)
        s &= str(fa > fb) & str(fa < fb) & str(fa = fb) & str(fa <> fb) & str(fa >= fb) & str(fa <= fb)
        dim as boolean bb = (a <= b)
        s &= str(bb)
        if a > b then s &= "G"
        if a < b then s &= "L"
        if a = b then s &= "E"
        if a <> b then s &= "N"
        if a >= b then s &= "g"
        if a <= b then s &= "l"
        if not (a < b) then s &= "!"
        while a < b andalso j < 0 : wend
        print i; j; " "; s
    next
next
