type Pair
    a as long
    b as double
    next_ as Pair ptr
end type
function twice(byval n as long, byref p as Pair) as long
    dim local_value as long = n * 2
    p.a = local_value
    return local_value + 1
end function
dim shared counter as long
dim pr as Pair
counter = twice(21, pr)
print counter; pr.a
