' Strings and numbers mixed, with ';' joining them and ',' moving to the next zone.
dim as string s = "abc"
print "hello"
print "a"; "b", "c"
print s; 3; s
print "x";
print
? "done"
