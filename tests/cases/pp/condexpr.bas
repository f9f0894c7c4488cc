' Conditions are constant expressions: defines, DEFINED(), floats, names
' that name nothing (false), strings (false), #ELSEIF chains and #ASSERT
#define X 3
#if X > 2
#print X is big
#elseif X = 2
#print wrong
#else
#print wrong
#endif
#if UNDEFINED_NAME
#print wrong
#else
#print an unknown name is false
#endif
#if defined(X) andalso 1.5
#print defined and a float
#endif
#if 0.0
#print wrong
#elseif 0
#print wrong
#elseif 1
#print the first true elseif
#elseif 1
#print wrong
#endif
#if "text"
#print wrong
#endif
#if 1
#print a true if
#elseif 1
#print wrong
#else
#print wrong
#endif
#if
#endif
dim shared as integer v
#if v
#endif
#assert X = 3
#assert X = 4
#print typeof(1.5)
#print __ZQ_EVAL__(1 + 2 * 3)
#print __ZQ_EVAL__("a" + "b")
#print __ZQ_ARG_EXTRACT__(1, a, b, c)
#print __ZQ_ARG_EXTRACT__(5, a, b)
#print __ZQ_EVAL__(v)
#print still on its own line
