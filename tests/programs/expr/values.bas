' Calls and values at run time: defaults, nested calls, call statements with and
' without parentheses, string comparisons, unsigned and 64-bit integers,
' number literals in every radix, self-assignments and a short-circuit IF
FUNCTION g(BYVAL a AS INTEGER = 5, BYVAL b AS INTEGER = 7) AS INTEGER
    RETURN a * 100 + b
END FUNCTION
SUB show(BYVAL v AS INTEGER, BYVAL w AS INTEGER)
    PRINT v; w
END SUB
FUNCTION cat3(a AS STRING, b AS STRING) AS STRING
    RETURN a + "-" + b
END FUNCTION
PRINT g(); g(1); g(, 2); g(g(1, 2) \ 100, 3)
show 1, 2
show (3), 4
show(5, 6)
PRINT "a" < "b"; "b" < "a"; "ab" = "a" + "b"; cat3("x", "y")
DIM u AS UINTEGER = &HFFFFFFFF
DIM l AS LONGINT = 1
PRINT u; l SHL 40; -7 \ 2; -7 MOD 2; 7 / 2
PRINT 1.5! * 2; 1e3 + 0.5; &B101 + &O17
DIM q AS INTEGER = 3
q += 2
q *= q - 1
PRINT q
IF cat3("a", "b") = "a-b" ANDALSO cat3("c", "d") <> "" THEN PRINT "both"
