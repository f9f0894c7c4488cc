' Given to zqc with its directory; its includes are found beside it, in a
' folder named by -i, and by a path relative to an included file
#include "lib/steps.bi"
#include "found.bi"
dim shared total as long = 5
sub show(byval n as long)
    dim k as long = n * 3
    print k; total
end sub
show(bump(4))
print thrice(2)
