' A body of a namespace's procedure written inside a namespace nested in it:
' its names are the namespace's, and the nested one is searched as before
' once the body ends.
namespace ns
  const who = "ns"
  declare sub f()
  namespace other
    const who = "other"
    const onlyOther = 7
    sub ns.f()
      print "ns.f sees "; who
    end sub
    sub g()
      print "g sees "; who; onlyOther
    end sub
  end namespace
  sub h()
    print "h sees "; who
  end sub
end namespace
ns.f()
ns.other.g()
ns.h()
