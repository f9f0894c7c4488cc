' A DECLARE parameter AS ANY takes the type of the definition's parameter,
' but not another passing mode: calls made against the DECLARE would pass an
' address where the definition takes a value.
DECLARE SUB a1(BYREF x AS ANY)
SUB a1(BYVAL x AS INTEGER)
END SUB
DECLARE SUB a2(BYREF x AS ANY, BYREF y AS ANY)
SUB a2(BYREF x AS INTEGER, BYREF y AS STRING)
END SUB
