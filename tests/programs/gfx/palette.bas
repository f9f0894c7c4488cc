' SCREEN 13 with its palette: PALETTE sets colours by attribute value and
' by red, green and blue, PALETTE GET reads them back, PALETTE USING sets
' and reads a whole table; text printed on the graphics screen.
screen 13
open "/dev/stdout" for output as #1

dim as long r, g, b, c
palette get 1, c
print #1, hex(c)
palette get 4, r, g, b
print #1, r; g; b

palette 1, &h3F0000
palette 2, 0, 63, 0
palette get 1, c
print #1, hex(c)
palette get 2, r, g, b
print #1, r; g; b

line (0, 0)-(319, 199), 1, bf
line (10, 10)-(100, 100), 2, bf
line (150, 50)-(250, 150), 14, bf
color 15, 1
locate 20, 2
print "PALETTE";
print #1, point(5, 5); point(50, 50); point(200, 100)

dim as long table(255)
palette get using table(0)
print #1, hex(table(1)); " "; hex(table(2)); " "; hex(table(14))
table(14) = &h003F3F
palette using table(0)
palette get 14, c
print #1, hex(c)
' An attribute alone gets its default colour back.
palette 2
palette get 2, c
print #1, hex(c)
close #1
