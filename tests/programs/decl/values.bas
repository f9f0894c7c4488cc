' Constants, enums, arrays with their bounds and initialisers, and VAR.
CONST limit = 5, greeting = "hello"
CONST AS DOUBLE half = 0.5
ENUM colour
    red, green = 5, blue
    cyan
END ENUM
ENUM shade EXPLICIT
    dark = 10, light
END ENUM
DIM a(1 TO 3) AS INTEGER = {7, 8}
DIM m(1, 0 TO 2) AS INTEGER = {{1, 2, 3}, {4, 5, 6}}
DIM e(0 TO ...) AS INTEGER = {3, 4, 5, 6}
DIM n AS INTEGER = limit
DIM d(1 TO n) AS INTEGER
VAR v = 2, t = greeting
d(n) = 9
PRINT limit; half; " "; greeting
PRINT red; green; blue; cyan; shade.dark; shade.light
PRINT a(1); a(2); a(3)
PRINT m(1, 2); m(0, 1)
PRINT e(0); e(3)
PRINT d(1); d(5)
PRINT v; " "; t
