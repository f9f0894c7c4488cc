' Neither OPTION nor DEFxxx exists here; a keyword is no name.
OPTION EXPLICIT
DEFINT A-Z
DIM lprint AS INTEGER
