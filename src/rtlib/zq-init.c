/* Program start and end: the main procedure of every program calls zq_Init
   first and zq_End last (END, SYSTEM and STOP end through zq_End too). */
#include <stdio.h>
#include <stdlib.h>

#include "zq-rt.h"

void zq_Init(int argc, char **argv, int dialect) {
    zq_runtime.argc = argc;
    zq_runtime.argv = argv;
    zq_runtime.dialect = dialect;
    zq_runtime.initDone = -1;
}

void zq_End(int exitCode) {
    /* Whatever the program printed reaches its output before it ends. */
    fflush(stdout);
    fflush(stderr);
    exit(exitCode);
}
