' A field whose TYPE has a constructor and destructor, beside a field default
TYPE Counter
    n AS LONG
    DECLARE CONSTRUCTOR()
    DECLARE DESTRUCTOR()
    DECLARE SUB bump()
END TYPE
CONSTRUCTOR Counter()
    n = 100
    PRINT "made"
END CONSTRUCTOR
DESTRUCTOR Counter()
    PRINT "gone"; n
END DESTRUCTOR
SUB Counter.bump()
    n += 1
END SUB
TYPE Holder
    tag AS LONG = 7
    c AS Counter
END TYPE
SUB useIt()
    DIM h AS Holder
    h.c.bump()
    PRINT h.tag; h.c.n
END SUB
useIt()
PRINT "end"
