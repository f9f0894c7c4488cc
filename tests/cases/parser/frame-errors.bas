' Each line shows its own error and the parse goes on at the next line.
10 print "a line number belongs to other dialects; the statement is parsed" 2
start:
start: print "the duplicate label is reported, the statement still parsed"
a b c
print "one item" 2
'$static
'$lang "qb"
'$lang: "nosuchdialect"
'$unknownword is ignored
start: : x y
print "after the errors" ' a trailing comment
