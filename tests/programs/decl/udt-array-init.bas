type rec
    a as short
    b as long
end type
type outer
    c as byte
    r as rec
    d as double
end type
dim shared arr(1 to 2) as rec = {(5,6),(7,8)}
print arr(1).a; arr(1).b; arr(2).a; arr(2).b
dim shared o(0 to 1) as outer = {(1, (2, 3), 4.5), (6, (7, 8), 9.5)}
print o(0).c; o(0).r.a; o(0).r.b; o(0).d; o(1).c; o(1).r.a; o(1).r.b; o(1).d
dim shared m(1 to 2, 1 to 3) as rec = {{(1,2)}, {(3,4),(5,6)}}
print m(1,1).a; m(1,1).b; m(1,3).b; m(2,1).a; m(2,1).b; m(2,2).a; m(2,2).b; m(2,3).a
sub f
    dim v(1 to 3) as rec = {(1,2),(3,4),(5,6)}
    print v(1).a; v(1).b; v(2).a; v(2).b; v(3).a; v(3).b
    dim w(0 to 1) as outer = {(1, (2, 3), 4.5), (6, (7, 8), 9.5)}
    print w(0).c; w(0).r.a; w(0).r.b; w(0).d; w(1).c; w(1).r.a; w(1).r.b; w(1).d
    dim n(1 to 2, 1 to 2) as integer = {{1}, {3, 4}}
    print n(1,1); n(1,2); n(2,1); n(2,2)
end sub
f
