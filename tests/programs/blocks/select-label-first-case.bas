' A label on the first CASE line marks the start of the tests.
dim x as integer = 2
select case x
again: case 1
    print "one"
case 2
    print "two"
    x = 1
    goto again
end select
