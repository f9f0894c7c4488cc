' PUT of wide text writes every character of it, as GET reads it back: a
' fixed-length WSTRING (variable, array element, field) without its
' terminator, and the text a WSTRING PTR points to as long as it is now
type Rec
  tag as wstring * 5
  n as long
end type
dim w as wstring * 12 = "abcdefghijk"
dim arr(1 to 2) as wstring * 4
arr(2) = "xyz"
dim r as Rec
r.tag = "Wide"
r.n = 7
dim wp as wstring ptr = @w
kill "put-wide.bin"
open "put-wide.bin" for binary as #1
put #1, , w
print "fixed"; lof(1)
put #1, , arr(2)
print "element"; lof(1)
put #1, , r.tag
print "field"; lof(1)
put #1, 101, *wp
print "pointer"; lof(1)
dim v as wstring * 12, e as wstring * 4, t as wstring * 5, u as wstring * 20
get #1, 1, v
get #1, , e
get #1, , t
get #1, 101, u
print "[" & v & "] [" & e & "] [" & t & "] [" & u & "]"; len(u)
close #1
kill "put-wide.bin"
