' Line numbers and metacommands belong to this dialect; errors show the
' source line with a marker under the token.
10 print "ten"
10 print "the duplicate line number is reported"
'$include: 'frame-qb/part.bi'
'$include once: "frame-qb/part.bi"
30 print "line 30 came from the included file"
'$include "frame-qb/part.bi"
'$dim
'$dynamic
20 a b
rem% = 1 2
