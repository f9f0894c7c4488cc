' A shared library built by the 64-bit backend: its COMMON variables, a
' public variable the program reads and writes too, and the addresses of
' its public procedures are reached through the GOT, so the library links
' and shares them with the program (dylib/main.bas).
type intfn as function cdecl (byval as long) as long
common shared hits as long
extern lib_total alias "lib_total" as long
dim shared lib_total as long
dim shared local_count as long

function twice cdecl alias "twice" (byval x as long) as long
    hits += 1
    return x * 2
end function

function apply cdecl alias "apply" (byval f as intfn, byval x as long) as long
    local_count += 1
    lib_total += x
    return f(x)
end function

function twice_addr cdecl alias "twice_addr" () as intfn
    return cast(intfn, @twice)
end function

function report cdecl alias "report" () as long
    dim p as intfn = cast(intfn, @twice)
    return p(10) + hits * 1000 + local_count * 100000 + lib_total * 10000000
end function
