' LSET and RSET of an element of a dynamic array (variable-length and fixed
' strings, an array parameter, a dynamic-array field), beside a static
' element, a field of a dynamic array's element and an element through a
' pointer; the element keeps its length and the text is padded with blanks
redim d(0 to 1) as string
d(0) = "abcdef"
d(1) = "abcdef"
rset d(0) = "xy"
lset d(1) = "xy"
print "["; d(0); "]["; d(1); "]"

redim f(1 to 2) as string * 5
f(2) = "12345"
rset f(2) = "ab"
print "["; f(2); "]"

dim st(2) as string
st(1) = "....."
rset st(1) = "z"
print "["; st(1); "]"

sub pad(a() as string, i as integer)
  rset a(i) = "p"
  lset a(i + 1) = "q"
end sub
redim w(3) as string
w(0) = "----" : w(1) = "----"
pad(w(), 0)
print "["; w(0); "]["; w(1); "]"

type Row
  cell(any) as string
  tag as string * 4
end type
redim rows(0 to 1) as Row
dim one as Row
redim one.cell(0 to 0)
one.cell(0) = "wide"
rset one.cell(0) = "n"
lset rows(0).tag = "t"
dim pr as Row ptr = @rows(0)
pr->tag = "abcd"
rset pr->tag = "e"
print "["; one.cell(0); "]["; rows(0).tag; "]"
dim ps as string ptr = @d(1)
rset *ps = "k"
print "["; d(1); "]"
