' PALETTE USING and PALETTE GET USING count the room a table has from the
' element given also in array fields (and so does GET, last): static ones (by constant and by
' variable index, in a parameter, nested, through a pointer into a NEW
' block) and dynamic ones. From element 0 of 256 entries the table fits;
' from element 1 it is error 6 and neither the field, the field after it
' nor the palette change.
type Table
    entry(255) as long
    guard as long
end type
type Outer
    pad as long
    inner as Table
end type
type Grown
    entry(any) as long
    guard as long
end type

open "/dev/stdout" for output as #1
screen 13

sub report(label as string, byval e as long, t as Table)
    print #1, label; ": err"; e; ", entry 1 "; hex(t.entry(1)); ", guard"; t.guard
end sub

sub fill(t as Table)
    for i as integer = 0 to 255
        t.entry(i) = -7
    next
    t.guard = 99
end sub

' Inside a procedure, through a parameter.
function getInto(t as Table, byval first as integer) as long
    err = 0
    palette get using t.entry(first)
    return err
end function

dim t as Table, o as Outer, one as integer = 1, zero as integer = 0
fill t : err = 0 : palette get using t.entry(1) : report "static, 1", err, t
fill t : err = 0 : palette get using t.entry(one) : report "static, variable 1", err, t
fill t : err = 0 : palette get using t.entry(zero) : report "static, variable 0", err, t
fill t : report "parameter, 1", getInto(t, 1), t
fill t : report "parameter, 0", getInto(t, 0), t
fill o.inner : err = 0 : palette get using o.inner.entry(1) : report "nested, 1", err, o.inner
fill o.inner : err = 0 : palette get using o.inner.entry(0) : report "nested, 0", err, o.inner

' Through a pointer: the block ends right after the guard.
dim p as Table ptr = new Table
fill *p : err = 0 : palette get using p->entry(200) : report "new, 200", err, *p
fill *p : err = 0 : palette get using p->entry(0) : report "new, 0", err, *p
for i as integer = 0 to 255
    p->entry(i) = &h3F
next
err = 0 : palette using p->entry(200)
dim c as long
palette get 100, c
print #1, "set from new, 200: err"; err; ", entry 100 "; hex(c)
err = 0 : palette using p->entry(0)
palette get 100, c
print #1, "set from new, 0: err"; err; ", entry 100 "; hex(c)
delete p

' A dynamic field: the room is what its block holds.
dim g as Grown
redim g.entry(255)
g.guard = 99
err = 0 : palette get using g.entry(1)
print #1, "dynamic, 1: err"; err; ", guard"; g.guard
err = 0 : palette get using g.entry(0)
print #1, "dynamic, 0: err"; err; ", entry 1 "; hex(g.entry(1))
redim g.entry(1 to 300)
err = 0 : palette get using g.entry(45)
print #1, "dynamic, 45 of 1 to 300: err"; err
err = 0 : palette get using g.entry(46)
print #1, "dynamic, 46 of 1 to 300: err"; err

' GET of an 8 x 8 image at 4 bytes a pixel takes 288 bytes: 32 of header
' and 8 rows of 32.
type Picture
    px(79) as ulong
    guard as long
end type
screenres 160, 120, 32
dim pic as Picture
pic.guard = 99
err = 0 : get (0, 0)-(7, 7), pic.px(8)
print #1, "get from 8 of 80: err"; err; ", guard"; pic.guard
err = 0 : get (0, 0)-(7, 7), pic.px(9)
print #1, "get from 9 of 80: err"; err; ", guard"; pic.guard
