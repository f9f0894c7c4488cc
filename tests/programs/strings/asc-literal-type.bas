' ASC of a literal is folded to a constant of the type the runtime call
' returns, so an expression gives the same whether the text is a literal or a
' variable (on the 64-bit target a UINTEGER constant made "a" - 100 huge)
dim s as string = "abc"
print asc("abc"); asc("abc", 3); asc(s); asc(s, 3)
print cdbl(asc("abc") - 100) = cdbl(asc(s) - 100)
print str(asc("abc", 2) - 200) = str(asc(s, 2) - 200)
dim d as double = asc("a") - 98
dim e as double = asc(s) - 98
print d = e
