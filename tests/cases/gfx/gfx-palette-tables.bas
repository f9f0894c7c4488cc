' A palette table of any integer type, or memory of no type, is taken
' without a warning; a table of anything else is refused.
dim t(255) as integer
palette using t
dim b(255) as ubyte
palette get using b
dim p as ulong ptr
palette using p
dim m as any ptr
palette get using m
type Fields
    e(255) as short
    s(255) as string
end type
dim f as Fields
palette get using f.e(0)
dim s(255) as single
palette using s(0)
dim d as double ptr
palette using d
dim w(255) as string
palette get using w(0)
palette get using f.s(1)
palette using w
