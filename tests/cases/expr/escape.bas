' A backslash in a plain literal warns only with the escape warnings on;
' escaped and raw literals never warn
DIM s AS STRING = "a\nb"
DIM t AS STRING = !"c\td" + $"e\nf"
