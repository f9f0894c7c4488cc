' Prefixes the declarations do not take, and words that are no declaration.
PUBLIC DECLARE SUB t()
VIRTUAL v
PUBLIC x = 1
SUB s()
    PUBLIC SUB inner()
    END SUB
END SUB
PUBLIC REDIM r(5) AS INTEGER
