' WRITE quotes texts and separates items with commas; PRINT USING formats
' numbers and texts by its fields; TAB goes to a column, SPC writes blanks.
WRITE 1, "two", 3.5
PRINT USING "###.##"; 3.14159
PRINT USING "[&] ##"; "ab"; 7
PRINT USING "+#.#^^^^"; 12345.6
PRINT "a"; TAB(5); "b"; SPC(2); "c"
