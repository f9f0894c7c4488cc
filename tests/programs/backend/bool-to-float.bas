' A BOOLEAN converted to a float is 0 or -1, never -0.
dim as boolean t = true, f = false
dim as double d = f, e = t
dim as single s = f, u = t
print d, e, s, u
print cdbl(f), csng(t), cdbl(f) + 1
