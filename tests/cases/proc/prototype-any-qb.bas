' In the qb dialect a DECLARE parameter AS ANY is BYREF, so a definition that
' takes it BYVAL does not match.
DECLARE SUB s (x AS ANY)
DECLARE SUB t (x AS ANY)
SUB s (BYVAL x AS INTEGER)
END SUB
SUB t (x AS INTEGER)
END SUB
