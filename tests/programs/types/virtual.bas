' EXTENDS with ABSTRACT and VIRTUAL methods called through a base pointer, IS
TYPE Shape EXTENDS OBJECT
    sides AS LONG
    DECLARE ABSTRACT FUNCTION area() AS LONG
    DECLARE VIRTUAL FUNCTION label() AS STRING
END TYPE
FUNCTION Shape.label() AS STRING
    RETURN "shape"
END FUNCTION
TYPE Sq EXTENDS Shape
    s AS LONG
    DECLARE FUNCTION area() AS LONG OVERRIDE
    DECLARE FUNCTION label() AS STRING OVERRIDE
END TYPE
FUNCTION Sq.area() AS LONG
    RETURN s * s
END FUNCTION
FUNCTION Sq.label() AS STRING
    RETURN "square"
END FUNCTION
TYPE Tri EXTENDS Shape
    b AS LONG
    h AS LONG
    DECLARE FUNCTION area() AS LONG OVERRIDE
END TYPE
FUNCTION Tri.area() AS LONG
    RETURN b * h \ 2
END FUNCTION
DIM q AS Sq
q.s = 4
q.sides = 4
DIM t AS Tri
t.b = 6: t.h = 5: t.sides = 3
DIM p AS Shape PTR = @q
PRINT p->area(); " "; p->label(); p->sides
p = @t
PRINT p->area(); " "; p->label(); p->sides
PRINT *p IS Tri; *p IS Sq
