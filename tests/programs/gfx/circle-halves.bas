' CIRCLE draws the same ellipse on every CPU. In SCREEN 13 the default
' aspect is 4 h / 3 w = 5 / 6, so radius 75 has a y radius of exactly 62.5,
' which rounds up: the top row of a circle around row 90 is 27. So do the
' other radii whose y radius is a half, and an aspect given as a SINGLE,
' above 1 or below it; an arc's radii end where the ellipse does.
open "/dev/stdout" for output as #1
screen 13

' The first and last rows of colour c in column x, and the first and last
' columns in row y.
sub extent(label as string, byval x as integer, byval y as integer, byval c as integer)
    dim as integer top = -1, bottom = -1, leftmost = -1, rightmost = -1
    for i as integer = 0 to 199
        if point(x, i) = c then
            if top < 0 then top = i
            bottom = i
        end if
    next
    for i as integer = 0 to 319
        if point(i, y) = c then
            if leftmost < 0 then leftmost = i
            rightmost = i
        end if
    next
    print #1, label; ": rows"; top; " to"; bottom; ", columns"; leftmost; " to"; rightmost
end sub

circle (125, 90), 75, 15
extent "radius 75", 125, 90, 15
circle (250, 30), 3, 14
extent "radius 3", 250, 30, 14
circle (250, 60), 9, 13
extent "radius 9", 250, 60, 13
circle (250, 120), 15, 12
extent "radius 15", 250, 120, 12
circle (290, 170), 20, 11, , , 1.25
extent "aspect 1.25", 290, 170, 11
circle (40, 180), 15, 10, , , 0.3
extent "aspect 0.3", 40, 180, 10
circle (125, 90), 45, 9, -0.5, -2.5
extent "arc", 125, 90, 9
