#include "../common.bi"
function bump(byval v as long) as long
    dim b as long = v + helper(v)
    return b
end function
