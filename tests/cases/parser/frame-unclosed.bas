' A block left open in an included file goes on in the file that included
' it; at the end of the main file an open block and an open #IF are reported.
#include "frame-unclosed/open.bi"
print 1
loop
do
#if 1
