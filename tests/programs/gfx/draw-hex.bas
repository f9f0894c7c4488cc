' DRAW reads colours written as &H, &O and &B numbers, commands in either case.
screenres 40, 30, 32
open "/dev/stdout" for output as #1
draw "bm5,5 c&hFF8000 r10 c&h00ff00 d10 c&o377 l10 c&b1 u1"
print #1, hex(point(10, 5)); " "; hex(point(15, 10)); " "; hex(point(10, 15)); " "; hex(point(5, 14))
close #1
