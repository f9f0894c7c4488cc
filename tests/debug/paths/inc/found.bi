function thrice(byval v as long) as long
    dim w as long = v * 3
    return w
end function
