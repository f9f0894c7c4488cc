' What a program sees of the animals library.
type Animal extends object
    nm as string
    declare constructor(byref n as string = "someone")
    declare virtual function sound() as string
    declare function describe() as string
end type
type Dog extends Animal
    declare constructor(byref n as string)
    declare function sound() as string override
end type
extern animalsMade as integer
declare function animalsVersion() as string
declare function meanWeight(w() as double) as double
declare sub countCalls(byref calls as long)
