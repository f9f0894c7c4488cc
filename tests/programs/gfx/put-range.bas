' PUT with a source rectangle reaching to the ends of the integer range, or
' beyond them through STEP: the rectangle is cut to the image, its corner
' stays at the position given, and nothing outside the image is read.
screenres 100, 100, 8
open "/dev/stdout" for output as #1

' A 10 x 10 image whose every pixel tells its place: 16 + y * 10 + x.
dim as any ptr img = imagecreate(10, 10, 0)
for y as integer = 0 to 9
    for x as integer = 0 to 9
        pset img, (x, y), 16 + y * 10 + x
    next
next

' Each case: the column the image goes to, the source rectangle (its second
' corner STEP when relative) and a label; each case has a band of rows of
' its own. The rectangle's corner goes to the position, so one that starts
' far before the image leaves nothing in sight. Printed: the colours on the
' diagonal from the position, 0 where nothing was put.
type PutCase
    px as integer
    x1 as long
    y1 as long
    x2 as long
    y2 as long
    relative as integer
    label as string * 40
end type
dim cases(...) as PutCase = { _
    (0, -2147483648, -2147483648, 2147483647, 2147483647, 0, "the whole range"), _
    (10, 2147483647, 0, 10, 10, 1, "STEP past the end"), _
    (20, 0, -2147483648, 9, 2147483647, 0, "all rows of the range"), _
    (30, -2147483648, 0, 9, 9, 0, "from the lowest column"), _
    (40, 2147483647, 2147483647, 0, 0, 0, "the far corner first"), _
    (50, 5, 5, 2147483647, 2147483647, 0, "from (5, 5) to the end"), _
    (60, -3, -2, 4, 4, 0, "a corner before the image"), _
    (70, 5, 5, 2147483647, 2147483647, 1, "STEP from (5, 5) past the end") _
}
for i as integer = lbound(cases) to ubound(cases)
    with cases(i)
        dim as integer top = i * 11
        if .relative then
            put (.px, top), img, (.x1, .y1)-step(.x2, .y2), pset
        else
            put (.px, top), img, (.x1, .y1)-(.x2, .y2), pset
        end if
        print #1, rtrim(.label); ":";
        for d as integer = 0 to 9 step 3
            print #1, point(.px + d, top + d);
        next
        print #1,
    end with
next
