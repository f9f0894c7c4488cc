' Names declared inside a namespace, where a period cannot be part of them.
NAMESPACE ns
    DIM x AS INTEGER
    DIM a.b AS INTEGER
    CONST c.d = 1
    ENUM e.f
        g
    END ENUM
    SUB s.t()
    END SUB
END NAMESPACE
EXTERN "c"
    ENUM plain
        member
    END ENUM
END EXTERN
DIM y AS INTEGER = member
