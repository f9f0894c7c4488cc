' NAMESPACE (also dotted), USING, SCOPE and EXTERN blocks
NAMESPACE ns
  SUB hello()
    PRINT "hello from ns"
  END SUB
END NAMESPACE
NAMESPACE a.b
  SUB deep()
    PRINT "deep"
  END SUB
END NAMESPACE
NAMESPACE ns
  SUB again()
    PRINT "ns reopened"
  END SUB
END NAMESPACE
ns.hello()
a.b.deep()
USING ns
hello()
again()
DIM x AS INTEGER = 1
SCOPE
  DIM x AS INTEGER = 2
  SCOPE
    DIM x AS INTEGER = 3
    PRINT x
  END SCOPE
  PRINT x
END SCOPE
PRINT x
EXTERN "c"
  SUB plain()
    PRINT "plain name"
  END SUB
END EXTERN
plain()
