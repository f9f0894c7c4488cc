/* READ and RESTORE over the DATA tables, and GOSUB through setjmp.

   A DATA table is an array of records: narrow text of `type` bytes (a
   number is the compiler's text of the constant, read with VAL's rules),
   wide text (0x8000 + n characters), an address (0xFFFE) or the end
   (0xFFFF) whose node is the module's next table or null. Reading past the
   last item gives 0 or the empty text. */
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

#include "zq-rt.h"

#define DATA_WIDE 0x8000u
#define DATA_ADDRESS 0xFFFEu
#define DATA_END 0xFFFFu

static ZQ_TLS const ZQ_DATADESC *dataNext;

void zq_DataRestore(void *block)
{
    dataNext = block;
}

/* The next item, following end records to the next table; null when the
   data are exhausted. */
static const ZQ_DATADESC *nextItem(void)
{
    while (dataNext && dataNext->type == DATA_END)
        dataNext = dataNext->node;
    if (!dataNext)
        return NULL;
    return dataNext++;
}

/* The item as narrow text in a new buffer (an address as its number). */
static char *itemText(const ZQ_DATADESC *d, size_t *n)
{
    if (!d) {
        *n = 0;
        return zq_alloc(1);
    }
    if (d->type == DATA_ADDRESS) {
        char *p = zq_alloc(ZQ_NUMTEXT_MAX);
        *n = (size_t)zq_numTextUInt(p, (uintptr_t)d->node);
        return p;
    }
    if (d->type & DATA_WIDE)
        return zq_wtoNarrow(d->node, d->type & ~DATA_WIDE, n);
    *n = d->type;
    char *p = zq_alloc(*n + 1);
    if (*n)
        memcpy(p, d->node, *n);
    p[*n] = '\0';
    return p;
}

static double readDouble(void)
{
    const ZQ_DATADESC *d = nextItem();
    size_t n;
    char *p = itemText(d, &n);
    double v = zq_valText(p, n);
    free(p);
    return v;
}

static int64_t readInt(void)
{
    const ZQ_DATADESC *d = nextItem();
    if (d && d->type == DATA_ADDRESS)
        return (int64_t)(intptr_t)d->node;
    size_t n;
    char *p = itemText(d, &n);
    /* A fraction is rounded, as assigning the number would. */
    int64_t v = (int64_t)zq_valIntRounded(p, n);
    free(p);
    return v;
}

void zq_DataReadStr(void *dst, intptr_t dstLen, int32_t fixedFlag)
{
    size_t n;
    char *p = itemText(nextItem(), &n);
    zq_strStore(dst, dstLen, fixedFlag, p, n);
    free(p);
}

void zq_DataReadWstr(zq_wchar *dst, intptr_t dstChars)
{
    const ZQ_DATADESC *d = nextItem();
    zq_wchar *w;
    if (d && (d->type & DATA_WIDE) && d->type != DATA_ADDRESS && d->type != DATA_END) {
        size_t n = d->type & ~DATA_WIDE;
        w = zq_wnew(n);
        memcpy(w, d->node, n * sizeof(zq_wchar));
        w[n] = 0;
    } else {
        size_t n;
        char *p = itemText(d, &n);
        w = zq_wfromNarrow(p, n);
        free(p);
    }
    zq_WstrAssign(dst, dstChars, w);
    free(w);
}

void zq_DataReadBool(zq_boolean *dst)
{
    const ZQ_DATADESC *d = nextItem();
    size_t n;
    char *p = itemText(d, &n);
    int v = (n >= 4 && !strncmp(p, "true", 4)) ? 1
            : (n >= 5 && !strncmp(p, "false", 5)) ? 0
                                                  : zq_valText(p, n) != 0.0;
    free(p);
    *dst = (zq_boolean)v;
}

void zq_DataReadByte(int8_t *dst) { *dst = (int8_t)readInt(); }
void zq_DataReadShort(int16_t *dst) { *dst = (int16_t)readInt(); }
void zq_DataReadInt(int32_t *dst) { *dst = (int32_t)readInt(); }
void zq_DataReadLongint(int64_t *dst) { *dst = readInt(); }
void zq_DataReadUByte(uint8_t *dst) { *dst = (uint8_t)readInt(); }
void zq_DataReadUShort(uint16_t *dst) { *dst = (uint16_t)readInt(); }
void zq_DataReadUInt(uint32_t *dst) { *dst = (uint32_t)readInt(); }
void zq_DataReadULongint(uint64_t *dst) { *dst = (uint64_t)readInt(); }
void zq_DataReadSingle(float *dst) { *dst = (float)readDouble(); }
void zq_DataReadDouble(double *dst) { *dst = readDouble(); }

/* ---- GOSUB through setjmp ----

   The context of a procedure is the head of its list of GOSUB frames;
   generated code runs setjmp on the buffer that zq_GosubPush returns. */

typedef struct GosubFrame {
    struct GosubFrame *below;
    jmp_buf buf;
} GosubFrame;

void *zq_GosubPush(void **ctx)
{
    GosubFrame *f = zq_alloc(sizeof *f);
    f->below = *ctx;
    *ctx = f;
    return f->buf;
}

int32_t zq_GosubPop(void **ctx)
{
    GosubFrame *f = ctx ? *ctx : NULL;
    if (!f)
        return zq_errSet(ZQ_ERR_RETURN_WITHOUT_GOSUB);
    *ctx = f->below;
    free(f);
    return 0;
}

int32_t zq_GosubReturn(void **ctx)
{
    GosubFrame *f = ctx ? *ctx : NULL;
    if (!f)
        return zq_errSet(ZQ_ERR_RETURN_WITHOUT_GOSUB);
    jmp_buf buf;
    memcpy(buf, f->buf, sizeof buf);
    *ctx = f->below;
    free(f);
    longjmp(buf, 1);
}

void zq_GosubExit(void **ctx)
{
    while (ctx && *ctx) {
        GosubFrame *f = *ctx;
        *ctx = f->below;
        free(f);
    }
}
