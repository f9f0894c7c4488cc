' A variadic constructor parameter is reported once and dropped: the
' definition without it matches and the constructor is called.
type T
    v as integer
    declare constructor(byval a as integer, ...)
end type
constructor T(byval a as integer)
    v = a
end constructor
dim x as T = T(3)
print x.v
