' The program of dylib.bas: it calls the library, compares the procedure
' addresses both sides take and changes the library's variables.
type intfn as function cdecl (byval as long) as long
common shared hits as long
extern lib_total alias "lib_total" as long
declare function twice cdecl alias "twice" (byval x as long) as long
declare function apply cdecl alias "apply" (byval f as intfn, byval x as long) as long
declare function twice_addr cdecl alias "twice_addr" () as intfn
declare function report cdecl alias "report" () as long
print twice(5); apply(cast(intfn, @twice), 7); hits; lib_total
dim f as intfn = twice_addr()
print f(3);
f = cast(intfn, @twice)
print f(4); hits; f = twice_addr()
print report()
lib_total = 100
print report(); lib_total
