' The type test follows the run-time type information up from a class to
' OBJECT: a Dog is a Dog and an Animal, an Animal is no Dog.
TYPE Animal EXTENDS OBJECT
  DECLARE VIRTUAL FUNCTION who() AS STRING
END TYPE
FUNCTION Animal.who() AS STRING
  RETURN "animal"
END FUNCTION
TYPE Dog EXTENDS Animal
  DECLARE FUNCTION who() AS STRING OVERRIDE
END TYPE
FUNCTION Dog.who() AS STRING
  RETURN "dog"
END FUNCTION
DIM d AS Dog
DIM p AS Animal PTR = @d
PRINT p->who(); " "; (*p IS Dog); (*p IS Animal)
DIM a AS Animal
PRINT (a IS Dog); (a IS Animal)
