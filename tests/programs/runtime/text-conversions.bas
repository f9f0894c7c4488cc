' Numbers joined to text with &, wide strings assigned both ways and appended, the keyword string functions.
DIM n AS LONG = 42
DIM d AS DOUBLE = 1.5
DIM u AS ULONGINT = 18446744073709551615
DIM w AS WSTRING * 20
DIM s AS STRING
PRINT "n=" & n & " d=" & d & " c=" & 7 & " u=" & u
w = "wide"
s = w
PRINT s
w = w & "r"
s = w
PRINT s
PRINT left("abcdef", 2); right("abcdef", 2); val("12.5") + 1; valint("77") + 1
