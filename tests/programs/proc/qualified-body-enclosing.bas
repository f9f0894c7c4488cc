' The body of a procedure of namespace A, or of a type of A, written inside
' another namespace (nested in A or not) or at module level under a longer
' qualified name: the names of the procedure's own table come first, then
' those of the namespaces holding it, then the namespace the body is written
' in; once the body ends the names are found as before.
dim shared v as integer = 0
namespace A
  dim shared v as integer = 1
  const onlyA = "onlyA"
  type T
    k as integer
    declare sub m()
  end type
  declare sub f()
  namespace B
    dim shared v as integer = 2
    const onlyB = "onlyB"
    declare sub g()
    declare sub h()
    type U
      k as integer
      declare sub m()
    end type
  end namespace
end namespace
namespace C
  dim shared v as integer = 3
end namespace

namespace A.B
  sub A.T.m()
    print "A.T.m sees"; v; " "; onlyA; " "; onlyB
  end sub
  sub A.f()
    print "A.f sees"; v; " "; onlyA; " "; onlyB
  end sub
  sub g()
    print "A.B.g sees"; v
  end sub
end namespace
namespace C
  sub A.B.U.m()
    print "A.B.U.m sees"; v; " "; onlyA; " "; onlyB
  end sub
  sub after()
    print "C.after sees"; v
  end sub
end namespace
sub A.B.h()
  print "A.B.h sees"; v; " "; onlyA
end sub
dim t as A.T
t.m()
A.f()
A.B.g()
A.B.h()
dim u as A.B.U
u.m()
C.after()
print "module sees"; v
