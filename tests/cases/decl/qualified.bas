' Declarations with a namespace written in front of their name.
NAMESPACE ns
    DECLARE SUB f()
    EXTERN ev AS INTEGER
    CONST ns.k = 1
    CONST j = ns.k
END NAMESPACE
SUB ns.f()
END SUB
CONST z = ns.k + ns.j
DIM ns.ev AS INTEGER
CONST ns.m = 1
NAMESPACE other
    DIM ns.ev AS INTEGER
    SUB ns.f()
    END SUB
END NAMESPACE
