' EXTENDS: base fields reached through derived types and base pointers, IS
TYPE Animal EXTENDS OBJECT
    legs AS LONG
END TYPE
TYPE Dog EXTENDS Animal
    name AS STRING * 10
END TYPE
TYPE Puppy EXTENDS Dog
    age AS BYTE
END TYPE
TYPE Cat EXTENDS Animal
    lives AS LONG
END TYPE
DIM d AS Dog
d.legs = 4
d.name = "rex"
PRINT d.legs; " "; d.name
DIM c AS Cat
c.lives = 9
c.legs = 3
PRINT c.legs; c.lives
DIM p AS Puppy
p.legs = 2
p.name = "bit"
p.age = 1
PRINT p.legs; " "; p.name; p.age
DIM pa AS Animal PTR = @d
PRINT pa->legs
PRINT *pa IS Dog; *pa IS Cat; *pa IS Animal; *pa IS Puppy
pa = @p
PRINT pa->legs; *pa IS Dog; *pa IS Puppy
pa = @c
PRINT pa->legs; *pa IS Cat; *pa IS Dog
WITH p
    PRINT .legs + .age
END WITH
