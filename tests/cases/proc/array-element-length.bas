' An array parameter of ZSTRING * n or WSTRING * n takes only arrays whose
' elements are n long (it indexes and writes them by that length), and a
' DECLARE must give the definition's length.
declare sub g(a() as zstring * 8)
sub f(a() as zstring * 6)
end sub
sub g(a() as zstring * 6)
end sub
sub h(a() as wstring * 3)
end sub
type Holder
  z(any) as zstring * 6
  y(any) as zstring * 7
end type
dim t as Holder
redim z6(1 to 3) as zstring * 6
dim s6(1 to 3) as zstring * 6
redim z10(1 to 3) as zstring * 10
dim w3(2) as wstring * 3, w4(2) as wstring * 4
f z6()
f s6()
f t.z()
f z10()
f t.y()
h w3()
h w4()
