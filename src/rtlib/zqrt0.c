/* The runtime's start object (zqrt0.o), linked ahead of the program's own
   objects: an early constructor readies the runtime before the module
   constructors run, a late destructor flushes and closes files after the
   program's own destructors. */
#include "zq-rt.h"

__attribute__((constructor(101))) static void zqrt0Startup(void)
{
    zq_rtStartup();
}

__attribute__((destructor(101))) static void zqrt0Shutdown(void)
{
    zq_rtShutdown();
}
