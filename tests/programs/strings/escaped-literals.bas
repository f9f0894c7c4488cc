' Escaped literals are as long as the characters they stand for: PRINT,
' WRITE, concatenation and the string functions see no trailing bytes.
const K = !"k\t1"
print !"a\tb"
print !"\65\66"; "|"
write !"x\ty", 1
print "<" + !"\65\66" + ">"; len("<" + !"\65\66" + ">")
print K; "|"; len(K)
print !"p\t" "q"; "|"
print !"x\&h41\&o102\&b1000011y"; "|"
print left(!"a\tbcd", 3); "|"
print !"\u0041\u0042"; "|"; len(!"\u0041\u0042")
dim w as wstring * 10 = !"w\t2"
print w; "|"; len(w)
print wstr(!"\u0043") + !"\u0044"; "|"
dim z as zstring * 10 = !"\65\66"
print z; "|"; len(z)
print !"[\"q\\]"; "|"
