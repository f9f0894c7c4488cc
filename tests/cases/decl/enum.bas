' ENUM blocks: running values, EXPLICIT names, empty blocks, a missing END ENUM.
ENUM colour
    red, green = 5, blue
    cyan
END ENUM
CONST check = blue + cyan
ENUM EMPTY
END ENUM
ENUM parts
    half = 1.5
END ENUM
ENUM scoped EXPLICIT
    inner
END ENUM
DIM i AS INTEGER = scoped.inner
DIM j AS INTEGER = inner
ENUM colour
    again
END ENUM
ENUM last
    z y
END ENUM
ENUM open
    q
