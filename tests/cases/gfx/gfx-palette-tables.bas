' A palette table of any element type is taken without a warning.
dim t(255) as integer
palette using t
dim b(255) as ubyte
palette get using b
dim s(255) as single
palette using s(0)
dim p as ulong ptr
palette using p
