' Built with debug information, lines named after files whose names hold a
' backslash, a double quote, a tab and a byte above 127, and an included
' file's module-level code and private procedure, still build and run
#include "debug-names.bi"
sub greet(byval n as long)
    print "greet"; n
end sub
#line 40 "odd\dir""q.bas"
greet(1)
#line 7 "tab	here.bas"
greet(2)
#line 9 "café.bas"
greet(scaled(3))
