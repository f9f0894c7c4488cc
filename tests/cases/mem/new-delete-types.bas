' NEW and DELETE of TYPEs: constructors, access and the ANY initialiser.
type withArg
    n as integer
    declare constructor(byval x as integer)
end type
type withDefault
    n as integer
    declare constructor()
end type
type closed
    n as integer
  private:
    declare constructor()
    declare destructor()
end type
type later as fwd
constructor withArg(byval x as integer)
    n = x
end constructor
constructor withDefault()
    n = 1
end constructor
dim p as any ptr
p = new withArg
p = new withDefault[2](1)
p = new closed[2]
p = new withDefault[2]{any}
dim c as closed ptr, l as later ptr
delete c
delete l
