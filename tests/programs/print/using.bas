' PRINT USING with number and string formats, a line left open after it;
' WRITE quotes its strings; a ',' at the end of PRINT keeps the line open.
print using "##.#"; 3.14159
print using "Value: ###"; 42; : print " after"
print using "& and &"; "one"; "two"
write "text", 1, "more"
print "a", : print "b"
