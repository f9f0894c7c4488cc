break locals.bas:16
break locals.bi:4
run
print R
print V
continue
print X
print N
print Q
print COUNTER
print RATIO
up
print S
print ARR
print P
