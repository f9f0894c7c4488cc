' The lines of an included file (its module-level code, its private
' procedure) are recorded under the name the file was found by
#include "debug-include.bi"
print helper(2)
