/* The runtime's start object (zqrt0.o): linked ahead of the program's own
   objects; it holds the state that the start-up call fills in. */
#include "zq-rt.h"

ZqRuntime zq_runtime;
