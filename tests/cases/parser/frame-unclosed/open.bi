do
print "inside the loop the including file closes"
#if 1
#endif
