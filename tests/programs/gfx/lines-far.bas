' A line whose ends lie beyond a billion pixels keeps its direction: it is
' cut along itself, not at each coordinate on its own.
screenres 200, 200, 8
open "/dev/stdout" for output as #1

' Through (100, 50), with slope 1/2.
line (0, 0)-(4e9, 2e9), 4
' Both ends far off: the diagonal, drawn from its lower end.
line (3e9, 3e9)-(-3e9, -3e9), 5
' Slope -1/2 from (0, 199): through (100, 149).
line (0, 199)-(6e9, 199 - 3e9), 6
' Steep: through (150, 0) and (160, 100).
line (150, 0)-(150 + 1e9, 1e10), 7
' Both ends beyond the same side: nothing.
line (2e9, 0)-(3e9, 199), 8
' A box keeps its corners on their own.
line (190, 190)-(5e9, 5e9), 9, bf
' DRAW moves to a far point the same way: through (60, 180).
draw "C10 BM0,150 M2000000000,1000000000"
' In a window, far off in its own coordinates: through (40, 159 - 40).
window (0, 0)-(199, 199)
line (0, 40)-(1e8, 1e8 + 40), 11
window

for c as integer = 4 to 11
    dim as integer n = 0
    for y as integer = 0 to 199
        for x as integer = 0 to 199
            if point(x, y) = c then n += 1
        next
    next
    print #1, c; n;
next
print #1,
print #1, point(100, 50); point(150, 150); point(100, 149); point(160, 100); point(60, 180); point(40, 119)
