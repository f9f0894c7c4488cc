' A program using the animals library: its module constructor has run, its
' classes are made and dispatched here, its variable is shared with it.
' shared configs: gcc-linux gcc-linux-x86_64 gas-linux gas-linux-sse gas-linux-vec llvm-linux llvm-linux-x86_64
' (the 64-bit backend reaches the library's public variable PC-relative,
' which ld refuses in a shared object, and its methods lack symbol types)
#include "animals.bi"
print animalsVersion()
dim a as Animal = Animal("cat")
dim d as Dog = Dog("rex")
dim p as Animal ptr = @d
print a.describe()
print p->describe()
print "made"; animalsMade
animalsMade += 5
print animalsVersion()
dim w(1 to 4) as double = {2.5, 3.5, 4, 6}
print meanWeight(w())
dim calls as long
countCalls(calls) : countCalls(calls)
print calls
