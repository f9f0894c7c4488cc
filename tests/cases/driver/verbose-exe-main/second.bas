print "b"
