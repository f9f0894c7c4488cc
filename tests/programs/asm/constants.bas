' CINT and SIZEOF of constants, constant names and number literals become
' the text of their values; the tokens after them stay in the line, and the
' line after them is no part of it.
const BIAS = -7
type rec
    a as long
    b as short
end type
dim n as long
asm mov dword ptr [n], cint(2.6) + 5
print n
asm mov dword ptr [n], cint(1.2)
print n
asm mov dword ptr [n], SIZEOF(rec) * 2 + BIAS
print n
asm mov dword ptr [n], &b101 + &o17 + 1e2
print n
