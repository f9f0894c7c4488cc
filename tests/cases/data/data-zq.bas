' DATA items are constants at module level; refused statements are taken whole.
dim x as integer
data 1, "two", -3.5, x, 4
scope
    data 5
end scope
sub s()
    data 6
end sub
read x, 5 + 1, x
read , x
read x, x
