' String functions on literals (folded where they can be) and on variables
' (called at run time) give the same texts
dim as string a = "Hello World", lit
print mid(a, 7); "|"; mid(a, 1, 5); "|"; mid("Hello World", 7)
print instr(a, "o"); instr(6, a, "o"); instr(a, any "xyW"); instrrev(a, "o")
print ucase(a); "|"; lcase(a); "|"; ucase("Hello World")
print "["; trim("  x  "); "]["; ltrim("  x  "); "]["; rtrim("  x  "); "]["; trim("xxaxx", "x"); "]"
print string(3, "*"); string(2, 65)
print str(42); "|"; str(-1.5); "|"; str(1e10)
print chr(65, 66, 67); asc("A"); asc(a, 2); asc("abc", 5)
dim n as integer = 72
lit = chr(n) & chr(105)
print lit; len(lit)
print cvi(mki(12345)); cvl("ABCD"); cvshort("AB"); cvl(mkl(-7))
mid(a, 1, 5) = "HELLO"
print a
dim as string * 8 f
lset f = "ab"
print "["; f; "]"
rset f = "ab"
print "["; f; "]"
