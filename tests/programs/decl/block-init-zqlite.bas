' Without scope blocks a variable declared in a block exists from the start of
' its procedure and takes its initialiser where the declaration stands.
SUB work(BYVAL n AS INTEGER)
    DIM i AS INTEGER
    FOR i = 1 TO n
        IF i > 1 THEN
            DIM x AS INTEGER = i * 10
            PRINT x;
            x = x + 1
        END IF
    NEXT
    PRINT
END SUB
work(3)
DIM a(1 TO 2) AS STRING
a(1) = "one"
a(2) = "two"
PRINT a(1); " "; a(2)
