' Fixed-length strings initialised with longer or shorter texts keep their
' capacity and their terminator.
dim shared as zstring * 4 g = "abcdefg"
dim shared as zstring * 8 h = "ab"
dim shared as wstring * 4 w = !"wxyz12"
type R
    tag as zstring * 3
    n as integer
end type
dim shared r as R = ("long text", 7)
dim as zstring * 4 l = "abcdefg"
print g; " "; l; " "; len(g); " "; h; len(h); " "; w; len(w); " "; r.tag; r.n
