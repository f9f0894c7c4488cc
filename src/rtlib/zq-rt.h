/* The runtime library's own declarations: the state every part of the
   runtime shares and the program start and end procedures that generated
   code calls. */
#ifndef ZQ_RT_H
#define ZQ_RT_H

/* What the program was started with. */
typedef struct ZqRuntime {
    int argc;
    char **argv;
    int dialect;    /* DialectId of the main module */
    int initDone;   /* zq_Init has run */
} ZqRuntime;

/* Defined in the start object zqrt0.o, linked ahead of the program. */
extern ZqRuntime zq_runtime;

void zq_Init(int argc, char **argv, int dialect);
void zq_End(int exitCode);

#endif
