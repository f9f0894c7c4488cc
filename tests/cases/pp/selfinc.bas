' A file that includes itself stops at the nesting limit with one report
#print once per level
#include "selfinc.bas"
