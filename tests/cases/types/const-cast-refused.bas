' A CONST object cannot call a cast operator that is not CONST: error 276
' where the object is converted, and the compile goes on (the refused call
' once left a tree that contained itself)
TYPE T
    f AS LONG
    DECLARE OPERATOR CAST() AS LONG
    DECLARE OPERATOR CAST() AS STRING
END TYPE
OPERATOR T.CAST() AS LONG
    RETURN f
END OPERATOR
OPERATOR T.CAST() AS STRING
    RETURN "t"
END OPERATOR
SUB takesLong(v AS LONG)
END SUB
SUB s(BYREF q AS CONST T)
    DIM x AS LONG = q
    PRINT CAST(LONG, q)
    x = q + 1
    PRINT q; x
    takesLong(q)
    IF q THEN x = 1
    DIM s1 AS STRING = q
    s1 = q & "x"
END SUB
