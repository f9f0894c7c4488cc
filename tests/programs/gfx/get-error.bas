' With error checks on, GET into an array too small for the image stops the
' program with the library's error, at its line.
screenres 160, 120, 32
open "/dev/stdout" for output as #1
dim as ulong roomy(99), small(9)
get (0, 0)-(7, 7), roomy
print #1, "roomy"
get (0, 0)-(7, 7), small
print #1, "not reached"
