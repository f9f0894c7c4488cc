' A string initialiser longer than its field is cut, with warning 9.
dim shared z as zstring * 4 = "abcdefg"
dim shared w as wstring * 3 = "wxyz"
print z; " "; w
