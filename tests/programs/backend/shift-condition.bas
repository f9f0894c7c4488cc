' A shift used straight as a condition: with a variable count of 0 the
' processor leaves the flags of the operation before it, so the branch must
' test the shifted value itself, for every width of count and value
dim k as short = 0
dim b as byte = 0
dim l as long = 0
dim u as ulong = 0
dim v as long = 1
dim w as ushort = 1
dim n as long = 32

if (1 shr (k and 7)) then print "short count: yes" else print "short count: no"
if (1 shl (b and 7)) then print "byte count: yes" else print "byte count: no"
if (1 shr (l and 7)) then print "long count: yes" else print "long count: no"
if (v shl (u and 7)) then print "ulong count: yes" else print "ulong count: no"
if (w shr (k and 3)) then print "ushort value: yes" else print "ushort value: no"
if not (1 shr (k and 7)) then print "not: yes" else print "not: no"

' A zero value shifted by a count of 0 right after an addition that left
' the zero flag clear
dim zv as long = 0, t as long
t = v + 1
if (zv shl l) then print "zero value: yes" else print "zero value: no"
t = v + 2
if (zv shr (k and 7)) then print "zero value shr: yes" else print "zero value shr: no"

' Loops whose condition is a shift: 1 shr 0, 1 shr 1 ends it
dim passes as long = 0
l = 0
while (1 shr l)
    passes += 1
    l += 1
wend
print "passes:"; passes

' Counts that are constants
if (v shl 1) then print "const 1: yes" else print "const 1: no"
if (v shr 1) then print "const shr 1: yes" else print "const shr 1: no"
