' Only the address of a graphics procedure is taken: the program still
' links the graphics library.
dim p as any ptr = @screenres
print p <> 0
