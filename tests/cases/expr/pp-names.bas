' Names in preprocessor conditions: DEFINED, unknown names as their text, TYPEOF
#if defined(FOO)
#print "FOO too early"
#endif
#define FOO 1
#if defined(FOO) andalso FOO = 1
#print "FOO defined"
#endif
#if BAR = "BAR"
#print "an unknown name stands for its text"
#endif
#if typeof(1.5) = "DOUBLE" andalso typeof(integer ptr) = "INTEGER PTR"
#print "TYPEOF gives the type as text"
#endif
