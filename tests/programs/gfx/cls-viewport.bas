' CLS without an argument clears the viewport in use: the graphics view
' while VIEW has one, else the text rows of VIEW PRINT, else the whole
' screen; CLS 0 clears everything and CLS 1 the graphics view.
screenres 160, 120, 8
open "/dev/stdout" for output as #1

' Which of four places still hold the fill: outside the view, inside it,
' on text row 2 outside the view, and on the last text row.
sub report(label as string)
    view
    print #1, label; ":"; point(2, 2); point(60, 50); point(150, 12); point(150, 116)
end sub

sub fill
    line (0, 0)-(159, 119), 9, bf
end sub

fill
view (40, 30)-(99, 79)
cls
report "cls in a view"

fill
view (40, 30)-(99, 79)
cls 1
report "cls 1 in a view"

fill
view (40, 30)-(99, 79)
cls 0
report "cls 0 in a view"

fill
view print 2 to 3
cls
report "cls under view print"

fill
view (40, 30)-(99, 79)
cls
report "cls in a view under view print"

fill
view (40, 30)-(99, 79)
cls 2
report "cls 2 in a view"
view print

fill
view
cls
report "cls without views"

' The view stays in use: drawing after CLS is still relative to it and
' clipped to it.
fill
view (40, 30)-(99, 79)
cls
pset (20, 20), 4
pset (-38, -28), 4
report "drawing after cls"
