' Wide strings of one and two characters compared with every relational
' operator: the results are -1 and 0 as for narrow strings
print wchr(65) = wchr(66), wchr(65) < wchr(66), wchr(66) > wchr(65), wchr(65) = wchr(65)
print wchr(65, 66) <> wchr(65, 67), wchr(97) >= wchr(98), wchr(98) <= wchr(98)
print wchr(65, 66) < wchr(65), wchr(65) < wchr(65, 66), wchr(66) > wchr(65, 66)
dim w as wstring * 4 = wchr(66)
if w = wchr(66) then print "equal" else print "unequal"
if w < wchr(65) then print "less" else print "not less"
