' configs: gcc-linux-x86_64 gas64-linux-x86_64 llvm-linux-x86_64 gcc-linux-x86_64-O2 llvm-linux-x86_64-O2
' (UINTEGER is 64 bits on the 64-bit targets only)
' Unsigned 64-bit values of 2^63 and more to and from floating point, as
' doubles and singles, through variables, registers, calls and constants.
function big() as ulongint
    return 18446744073709551600ull
end function
function bigu() as uinteger
    return 18446744073709551600ull
end function
dim as double d = 1.5e19
dim as single s = 1.5e19
dim as ulongint u, v = 18446744073709551600ull
dim as uinteger w = 18446744073709551600ull
u = d: print u;
u = s: print u
w = d: print w;
w = s: print w
print cdbl(v); csng(v); 0.5 + v; v * 1.0; cdbl(big()); csng(big())
print cdbl(w); csng(w); 0.5 + w; cdbl(bigu()); csng(bigu())
dim as ulongint p = 9223372036854775808ull, q = 9223372036854775807ull
print cdbl(p); cdbl(q); cdbl(p + 1); csng(p)
d = 9223372036854775808.0: u = d: print u;
d = 1.8446744073709550e19: u = d: print u;
d = 1e19: w = d: print w
dim as double e = v
dim as single f = w
print e; f; e = cdbl(v)
