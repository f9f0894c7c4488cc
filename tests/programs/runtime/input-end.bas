' Console INPUT at the end of its input sets ERR to 17, also for each item
' it then reads, so a loop that stops on ERR ends; a line that lacks an
' item still reads it as 0 with ERR 0.
dim as long x, y
do
    input x, y
    if err = 0 then print x; y
loop until err
print "err"; err
input x
print "again"; err; x
