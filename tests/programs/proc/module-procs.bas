' Module constructors run before the main code, destructors after it;
' procedures declared first are called before their definition.
DECLARE SUB later(BYREF s AS STRING)
SUB first CONSTRUCTOR 200
    PRINT "constructor 200"
END SUB
SUB early CONSTRUCTOR 101
    PRINT "constructor 101"
END SUB
SUB bye DESTRUCTOR
    PRINT "destructor"
END SUB
DIM text AS STRING = "main"
later(text)
PRINT text
SUB later(BYREF s AS STRING)
    s = s + " changed"
END SUB
NAMESPACE tools
    FUNCTION square(BYVAL x AS DOUBLE) AS DOUBLE
        RETURN x * x
    END FUNCTION
END NAMESPACE
PRINT tools.square(1.5)
SUB counter() STATIC
    DIM calls AS INTEGER
    calls = calls + 1
    PRINT "calls"; calls
END SUB
counter()
counter()
