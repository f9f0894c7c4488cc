/* Program start and end. The start object's early constructor readies the
   runtime before any module constructor runs (those may already print and
   use strings); the main procedure of every program then calls zq_Init
   with the command line and the dialect, and ends through zq_End (END,
   SYSTEM and STOP too), whose exit runs the late destructor that flushes
   and closes what is still open. */
#include <stdlib.h>
#include <unistd.h>

#include "zq-rt.h"

ZqRuntime zq_runtime;

void zq_consoleStartup(void);

void zq_rtStartup(void)
{
    if (zq_runtime.coreReady)
        return;
    zq_runtime.coreReady = 1;
    zq_consoleStartup();
    zq_sigStartup();
}

static void outLostMessage(void)
{
    fprintf(stderr, "\nRuntime error %d (%s) writing the standard output\n", ZQ_ERR_FILE_IO,
            zq_errText(ZQ_ERR_FILE_IO));
    fflush(stderr);
}

void zq_outFailed(void)
{
    if (zq_runtime.outLost)
        return;
    zq_runtime.outLost = 1;
    outLostMessage();
    zq_runtime.exitCode = ZQ_ERR_FILE_IO;
    exit(ZQ_ERR_FILE_IO);
}

/* Whatever is still open is closed and what is buffered written; a write
   that never reached its file or the standard output is reported, and a
   program that was ending well ends with the status of that error. */
void zq_rtShutdown(void)
{
    int lost = zq_filesShutdown();
    zq_conShutdown();
    if ((fflush(stdout) != 0 || ferror(stdout)) && !zq_runtime.outLost) {
        zq_runtime.outLost = 1;
        outLostMessage();
        lost++;
    }
    fflush(stderr);
    if (lost && zq_runtime.exitCode == 0)
        _exit(ZQ_ERR_FILE_IO);
}

void zq_Init(int32_t argc, char **argv, int32_t dialect)
{
    zq_rtStartup();
    zq_runtime.argc = argc > 0 && argv ? argc : 0;
    zq_runtime.argv = argv;
    zq_runtime.dialect = dialect;
    zq_runtime.initDone = 1;
}

void zq_End(int32_t exitCode)
{
    /* Whatever the program printed reaches its output before it ends. */
    fflush(stdout);
    fflush(stderr);
    zq_runtime.exitCode = exitCode;
    exit(exitCode);
}

/* The processor family in bits 28-31 (at most 15) and the feature bits of
   CPUID leaf 1 below (bit 25 SSE, bit 26 SSE2). */
uint32_t zq_CpuDetect(void)
{
#if defined(__i386__) || defined(__x86_64__)
    uint32_t a = 1, b, c = 0, d;
    __asm__ volatile("cpuid" : "+a"(a), "=b"(b), "+c"(c), "=d"(d));
    uint32_t family = (a >> 8) & 0xF;
    if (family == 0xF)
        family += (a >> 20) & 0xFF;
    if (family > 15)
        family = 15;
    return (family << 28) | (d & 0x0FFFFFFF);
#else
    return 0;
#endif
}
