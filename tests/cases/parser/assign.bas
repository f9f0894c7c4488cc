' Assignments: each statement shows its own error and the next one is parsed.
dim as integer a, b
const c = 1
a = 1 : a += 2 : a and= 3 : a => 4
a + 1 : b = 2
c = 2
a =
a = "text"
' LET as a plain keyword belongs to other dialects; the assignment is still made.
let a = 5
' A refused LET(...) skips its own statement only.
let(a, b) = 5 : b = 6 : a b
let(a, ) = 5
let() = a
let(a, b) 5
let(a, b
' Each ':' begins a statement of its own, with an error of its own.
: a = "x" : : b = "y"
