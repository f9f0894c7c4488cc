break blocks.bas:6
break blocks.bas:10
run
print K
continue
continue
print K
print I
