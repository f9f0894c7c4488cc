break ADDUP
run
finish
delete
print ADDUP(20, 22)
print HALF(5)
