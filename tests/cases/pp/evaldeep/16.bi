#macro M?(x)
__ZQ_EVAL__(x)
#endmacro
#print __ZQ_EVAL__(M 1+1)
#print __ZQ_EVAL__(2+2)
