' Wide strings: assignment from narrow text, LEN, concatenation with narrow
' text, a character beyond ASCII printed as UTF-8, WSTR and UCASE.
DIM w AS WSTRING * 20
w = "wide"
PRINT w; LEN(w)
DIM s AS STRING
s = w + "!"
PRINT s
w = w + WCHR(233)
PRINT w
PRINT WSTR(42); UCASE(w)
