' Concatenations of 4 000 strings, each piece a temporary string joined to
' the next, keep every character in order: into a new variable, as an
' argument, and around an earlier value of the variable they replace
#define S10 s + t + s + t + s + t + s + t + s + t
#define S100 S10 + S10 + S10 + S10 + S10 + S10 + S10 + S10 + S10 + S10
#define S1000 S100 + S100 + S100 + S100 + S100 + S100 + S100 + S100 + S100 + S100
dim as string s = "a", t = "bc"
dim as string joined = S1000 + S1000 + S1000 + S1000 + "!"
print len(joined); " "; left(joined, 7); " "; right(joined, 6)
print len(S1000 + S1000 + S1000 + S1000); " "; instr(S1000 + "x" + S1000, "x")
joined = "<" + joined + S1000 + S1000 + ">"
print len(joined); " "; left(joined, 4); " "; mid(joined, 6000, 6); " "; right(joined, 4)
