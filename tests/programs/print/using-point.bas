' A numeric PRINT USING field that ends in its decimal point prints the
' point after the rounded whole number, in the plain and the exponent form.
print using "###."; 12
print using "##.|"; 3.7
print using "###. &"; 1; "one"
print using "+##."; -2.5
print using "**#.,"; 5
print using "##.^^^^"; 1234
print using "##."; 123
