' Variables made on first use in the deprecated dialect: inside SCOPE they
' belong to the scope, so the name outside it is another variable
SUB test()
    x = 4
    SCOPE
        y = x * 2
        PRINT y
    END SCOPE
    PRINT x; y
END SUB
test
a$ = "s"
a = 1.5
PRINT a$; a
