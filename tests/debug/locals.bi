' a procedure whose lines are in an included file
function twice(byval v as long) as long
    dim r as long = v * 2
    return r
end function
