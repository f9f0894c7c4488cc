' A wide string of more characters than any block can hold bytes for
' (four bytes each): the out-of-memory error, before anything is written.
dim n as integer = 1 shl 30
if sizeof(integer) = 8 then n = n shl 32
print "before"
print len(wspace(n))
print "not reached"
