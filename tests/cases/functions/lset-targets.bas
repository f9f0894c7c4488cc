' LSET and RSET targets: an element reached through a descriptor or a pointer
' is checked for CONST like a plain variable; targets that are not strings
' or structures are refused
sub s(byref q as const string, d() as const string, e() as string)
  lset q = "x"
  rset d(0) = "y"
  rset e(0) = "fine"
end sub
dim i as integer
dim p as const string ptr
lset i = "z"
rset *p = "w"
