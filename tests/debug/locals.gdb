break locals.bas:12
break locals.bi:4
run
print R
print V
continue
print X
print N
print Q
up
print S
print ARR
print P
