' PRINT USING that ends in ';' or ',' leaves the line open after the
' literal text that follows its last field (up to the next field, or the
' end of the format), also when the format started over for later items.
dim a as string
print using "## x"; 5;
print "|"
print using "## ##.#% "; 7; 12.5;
print "|"
print using "[##] and [##]"; 1;
print "|"
print using "<#>"; 1; 2;
print "|"
print using "& ok"; "all";
print "|"
open "using.txt" for output as #1
print #1, using "(###)"; 42;
print #1, "|"
close #1
open "using.txt" for input as #1
line input #1, a
close #1
print a
