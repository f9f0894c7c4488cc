' A CIRCLE under WINDOW takes its radius in the window's x units: on a
' window that stretches x twice as much as y, and on one that squeezes y,
' the circle is as wide in pixels as its radius along x says; it stays
' round (aspect 1), so it is as tall as it is wide, within the screen.
screenres 200, 100, 8
open "/dev/stdout" for output as #1

sub extent(byval c as integer)
    dim as integer x, y, l = 999, r = -1, t = 999, b = -1
    for y = 0 to 99
        for x = 0 to 199
            if point(x, y) = c then
                if x < l then l = x
                if x > r then r = x
                if y < t then t = y
                if y > b then b = y
            end if
        next
    next
    print #1, c; ":"; l; r; t; b
end sub

window (0, 0)-(100, 100)
circle (50, 50), 20, 15
window screen (0, 0)-(50, 200)
circle (25, 100), 5, 14
window
extent 15
extent 14
