/* The file table: OPEN of files and devices, CLOSE, and the text output
   that PRINT and WRITE send to a file number. */
#include <stdlib.h>
#include <string.h>

#include "zq-rt.h"

int zq_fileWriteText(int32_t fnum, const char *p, size_t n)
{
    (void)fnum;
    (void)p;
    (void)n;
    return zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
}

int *zq_fileColumn(int32_t fnum)
{
    (void)fnum;
    return NULL;
}

int zq_fileWidth(int32_t fnum)
{
    (void)fnum;
    return 0;
}

int zq_fileSetWidth(int32_t fnum, int width)
{
    (void)fnum;
    (void)width;
    return zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
}

void zq_filesShutdown(void)
{
}
