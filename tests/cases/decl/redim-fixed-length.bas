' A REDIM that names the element type of an existing dynamic array or array
' parameter of ZSTRING * n, WSTRING * n or STRING * n must give its length:
' another length is another element type.
sub p(a() as zstring * 6)
  redim a(1 to 4) as zstring * 6
  redim a(1 to 4) as zstring * 7
  redim preserve a(1 to 5)
end sub
dim shared d() as string * 6
redim d(1 to 2) as string * 6
redim preserve d(1 to 3) as string * 6
redim d(1 to 2) as string * 8
redim preserve d(1 to 2) as string * 5
redim w(1 to 2) as wstring * 3
redim w(1 to 2) as wstring * 3
redim w(1 to 2) as wstring * 4
redim w(1 to 3)
