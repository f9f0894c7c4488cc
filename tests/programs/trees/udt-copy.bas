' A structure with a string field: its implicit constructor, copy
' constructor, LET and destructor copy the string itself, not its descriptor
TYPE Person
  name AS STRING
  age AS INTEGER
END TYPE
DIM a AS Person
a.name = "ann"
a.age = 30
PRINT a.name; a.age
DIM b AS Person = a
PRINT b.name; b.age
DIM c AS Person
c = b
PRINT c.name; c.age
b.name = "bob"
PRINT a.name; b.name; c.name
