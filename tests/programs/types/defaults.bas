' Field defaults: values, an array list, ANY, a string field, in a SUB too
TYPE Cfg
    x AS INTEGER = 5
    label AS STRING
    y AS DOUBLE = 2.5
    v(2) AS LONG = {7, 8, 9}
    z AS LONG = ANY
END TYPE
DIM c AS Cfg
PRINT c.x; c.y; c.v(1)
c.label = "abc"
PRINT c.label; LEN(c.label)
SUB show()
    DIM k AS Cfg
    k.label = "in sub"
    PRINT k.x; k.v(2); " "; k.label
END SUB
show()
