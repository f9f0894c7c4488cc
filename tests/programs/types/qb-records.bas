' qb: an array of TYPEs with 1-based bounds, a fixed string and packing 1
TYPE Emp
    id AS INTEGER
    nm AS STRING * 6
    pay AS DOUBLE
END TYPE
DIM e(1 TO 2) AS Emp
e(1).id = 7
e(1).nm = "ann"
e(1).pay = 12.5
e(2).id = 8
PRINT e(1).id; e(1).nm; e(1).pay; e(2).id
