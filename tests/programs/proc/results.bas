' A result returned by reference is assigned through; a string parameter's default.
DIM SHARED slot AS INTEGER = 1
FUNCTION pick() BYREF AS INTEGER
    RETURN slot
END FUNCTION
FUNCTION greet(BYREF who AS STRING = "world") AS STRING
    RETURN "hello " + who
END FUNCTION
pick() = 9
PRINT slot; pick()
PRINT greet(); " / "; greet("you")
