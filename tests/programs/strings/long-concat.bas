' Concatenations of hundreds of strings, each piece a temporary string
' joined to the next, keep every character in order: into a new variable,
' as an argument, and around an earlier value of the variable they replace
#define S10 s + t + s + t + s + t + s + t + s + t
#define S100 S10 + S10 + S10 + S10 + S10 + S10 + S10 + S10 + S10 + S10
dim shared as string s, t
s = "a" : t = "bc"
sub joins()
    dim as string joined = S100 + S100 + "!"
    print len(joined); " "; left(joined, 7); " "; right(joined, 6)
    joined = "<" + joined + S100 + ">"
    print len(joined); " "; left(joined, 4); " "; mid(joined, 300, 6); " "; right(joined, 4)
end sub
sub arguments()
    print len(S100 + S100); " "; instr(S100 + "x" + S100, "x")
end sub
joins()
arguments()
