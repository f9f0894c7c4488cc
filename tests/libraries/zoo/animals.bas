' A library module: a class with a virtual method overridden in another, a
' public variable its constructor sets, a private one, a string result, an
' array parameter and a BYREF parameter.
#include "animals.bi"
dim shared animalsMade as integer
dim shared callsSeen as long

constructor Animal(byref n as string = "someone")
    nm = n
    animalsMade += 1
end constructor

function Animal.sound() as string
    return "..."
end function

function Animal.describe() as string
    return nm + " says " + sound()
end function

constructor Dog(byref n as string)
    base(n)
end constructor

function Dog.sound() as string
    return "woof"
end function

function animalsVersion() as string
    return "animals " + str(1) + "." + str(animalsMade)
end function

function meanWeight(w() as double) as double
    dim total as double
    for i as integer = lbound(w) to ubound(w)
        total += w(i)
    next
    return total / (ubound(w) - lbound(w) + 1)
end function

sub countCalls(byref calls as long)
    callsSeen += 1
    calls = callsSeen * 10
end sub

private sub startAnimals() constructor
    animalsMade = 100
end sub
