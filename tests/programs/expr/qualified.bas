' Qualified names at run time: constants, functions and variables of nested
' namespaces, and a SCOPE block's own variable
NAMESPACE outer
    DIM shared_value AS INTEGER = 5
    NAMESPACE inner
        CONST depth = 2
        FUNCTION twice(BYVAL n AS INTEGER) AS INTEGER
            RETURN n * depth
        END FUNCTION
    END NAMESPACE
END NAMESPACE
PRINT outer.inner.depth; outer.inner.twice(21); outer.shared_value
SCOPE
    DIM local_one AS INTEGER = 3
    PRINT local_one * outer.inner.depth
END SCOPE
