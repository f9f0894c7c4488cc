' LINE INPUT into a WSTRING with and without a prompt, and empty wide
' literals in static initialisers: both emit an empty wide text.
type Rec
  label as wstring * 4 = ""
  n as integer = 3
end type
static shared r as Rec
dim shared blank as wstring * 5 = ""
dim w as wstring * 20
line input w
print w; len(w)
line input ; w
print "|"; w
line input "> ", w
print w; len(blank); r.n; len(r.label)
