' The same program for the 64-bit target, whose integer compare casts
#include "../gosub-jump-c.bas"
