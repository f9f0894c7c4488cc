' REDIM and REDIM PRESERVE of objects run the constructor of every new
' element and the destructor of every element that goes; ERASE ends them all.
TYPE Counter
  id AS INTEGER
  DECLARE CONSTRUCTOR()
  DECLARE DESTRUCTOR()
END TYPE
DIM SHARED made AS INTEGER, gone AS INTEGER
CONSTRUCTOR Counter()
  made = made + 1
  id = made
END CONSTRUCTOR
DESTRUCTOR Counter()
  gone = gone + 1
END DESTRUCTOR
REDIM c(1 TO 3) AS Counter
REDIM PRESERVE c(1 TO 5) AS Counter
PRINT made; gone; c(3).id; c(5).id
REDIM PRESERVE c(1 TO 2) AS Counter
PRINT made; gone
ERASE c
PRINT made; gone
