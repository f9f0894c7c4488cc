' hello.bas: the first program
print "Hello, world!"
