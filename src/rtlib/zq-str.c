/* Strings: descriptors, the temporary pool, assignment, concatenation,
   comparison and release.

   Who owns a string: every procedure returning a string hands back a
   descriptor of the temporary pool marked with the temporary bit; every
   procedure that receives a descriptor marked temporary releases it once
   it has used the text (a pool descriptor goes back to the pool, a
   compiler temporary has its text freed or taken over and is cleared).
   Views (zq_StrAllocTempDescZ/ZEx/F) point into the caller's zstring or
   fixed-length buffer: releasing one never frees the text, and writing
   through one (MID assignment, LSET, RSET) changes that buffer. A short
   text made by the library (the text of a number, a character, a small
   part) lives in its temporary's own room in the pool, which costs no
   allocation: it is copied where it goes, never taken over. */
#include <stdlib.h>
#include <string.h>

#include "zq-rt.h"

/* The pool: chunks of descriptors, the first one static, with the kind of
   each descriptor's text and room for a short one, and a stack of the free
   descriptors. */
#define POOL_CHUNK 256
#define POOL_MAX_CHUNKS 64
#define INLINE_ROOM 32

enum { TEXT_OWNED, TEXT_VIEW, TEXT_INLINE };

typedef struct PoolChunk {
    ZQSTRING desc[POOL_CHUNK];
    uint8_t kind[POOL_CHUNK];
    char room[POOL_CHUNK][INLINE_ROOM];
} PoolChunk;

/* A thread's local storage comes out of its stack, so in the multithreaded
   library every chunk is on the heap; a single thread keeps its first one
   static. */
#ifdef ZQ_MT
#define FIRST_HEAP_CHUNK 0
#else
#define FIRST_HEAP_CHUNK 1
#endif

typedef struct TempPool {
#ifndef ZQ_MT
    PoolChunk first;
#endif
    PoolChunk *chunks[POOL_MAX_CHUNKS];
    int chunkCount;
    ZQSTRING **freeList;
    intptr_t freeCount, freeCap, total;
} TempPool;

static ZQ_TLS TempPool pool;

#ifdef ZQ_MT
#include <pthread.h>

/* What a thread leaves behind in the areas with per-thread state is freed
   when it ends. */
static pthread_key_t threadKey;
static pthread_once_t threadOnce = PTHREAD_ONCE_INIT;

static void threadEnded(void *unused)
{
    (void)unused;
    zq_threadCleanup();
}

static void makeThreadKey(void)
{
    pthread_key_create(&threadKey, threadEnded);
}

static void watchThread(void)
{
    pthread_once(&threadOnce, makeThreadKey);
    pthread_setspecific(threadKey, &pool);
}
#else
static void watchThread(void)
{
}
#endif

void zq_strThreadEnd(void)
{
    for (int i = FIRST_HEAP_CHUNK; i < pool.chunkCount; i++)
        free(pool.chunks[i]);
    free(pool.freeList);
    memset(&pool, 0, sizeof pool);
}

void zq_threadCleanup(void)
{
    zq_strThreadEnd();
    zq_printThreadEnd();
    zq_inputThreadEnd();
    zq_errThreadEnd();
}

void *zq_alloc(size_t n)
{
    void *p = malloc(n ? n : 1);
    if (!p)
        zq_errFatal(ZQ_ERR_OUT_OF_MEMORY, 0, NULL);
    return p;
}

void *zq_realloc(void *p, size_t n)
{
    void *q = realloc(p, n ? n : 1);
    if (!q)
        zq_errFatal(ZQ_ERR_OUT_OF_MEMORY, 0, NULL);
    return q;
}

size_t zq_allocBytes(size_t count, size_t size, size_t extra)
{
    size_t n;
    if (__builtin_mul_overflow(count, size, &n) || __builtin_add_overflow(n, extra, &n) ||
        n > (size_t)PTRDIFF_MAX)
        zq_errFatal(ZQ_ERR_OUT_OF_MEMORY, 0, NULL);
    return n;
}

size_t zq_strJoinLen(size_t a, size_t b)
{
    if (a > ZQ_STR_MAX || b > ZQ_STR_MAX - a)
        zq_errFatal(ZQ_ERR_OUT_OF_MEMORY, 0, NULL);
    return a + b;
}

static void poolAddChunk(PoolChunk *chunk)
{
    if (pool.chunkCount == POOL_MAX_CHUNKS)
        zq_errFatal(ZQ_ERR_OUT_OF_MEMORY, 0, NULL);
    pool.chunks[pool.chunkCount++] = chunk;
    /* the stack holds every descriptor, all of them free again in the end */
    if (pool.total + POOL_CHUNK > pool.freeCap) {
        pool.freeCap = pool.freeCap * 2 + POOL_CHUNK;
        pool.freeList = zq_realloc(pool.freeList, (size_t)pool.freeCap * sizeof(ZQSTRING *));
    }
    for (int i = POOL_CHUNK - 1; i >= 0; i--)
        pool.freeList[pool.freeCount++] = &chunk->desc[i];
    pool.total += POOL_CHUNK;
}

static PoolChunk *chunkOf(const ZQSTRING *s, int *index)
{
    for (int i = 0; i < pool.chunkCount; i++) {
        PoolChunk *c = pool.chunks[i];
        if (s >= c->desc && s < c->desc + POOL_CHUNK) {
            *index = (int)(s - c->desc);
            return c;
        }
    }
    return NULL;
}

int zq_tempIsPooled(const ZQSTRING *s)
{
    int index = 0;
    return s && chunkOf(s, &index) != NULL;
}

static ZQSTRING *poolGet(int kind)
{
    if (pool.chunkCount == 0) {
        watchThread();
#ifndef ZQ_MT
        poolAddChunk(&pool.first);
#endif
    }
    if (pool.freeCount == 0) {
        PoolChunk *chunk = zq_alloc(sizeof(PoolChunk));
        memset(chunk, 0, sizeof *chunk);
        poolAddChunk(chunk);
    }
    ZQSTRING *s = pool.freeList[--pool.freeCount];
    int index = 0;
    PoolChunk *c = chunkOf(s, &index);
    c->kind[index] = (uint8_t)kind;
    s->data = kind == TEXT_INLINE ? c->room[index] : NULL;
    s->len = ZQ_TEMP_BIT;
    s->size = kind == TEXT_INLINE ? INLINE_ROOM : 0;
    return s;
}

static int kindOf(const ZQSTRING *s)
{
    int index = 0;
    PoolChunk *c = chunkOf(s, &index);
    return c ? c->kind[index] : TEXT_OWNED;
}

static int isView(const ZQSTRING *s)
{
    return kindOf(s) == TEXT_VIEW;
}

/* Whether a descriptor's text lives in the pool's own room: only pool
   temporaries, which carry the temporary mark, can have it there. */
static int isInline(const ZQSTRING *s)
{
    return (s->len & ZQ_TEMP_BIT) && kindOf(s) == TEXT_INLINE;
}

intptr_t zq_tempInUse(void)
{
    return pool.total - pool.freeCount;
}

/* Gives a pool descriptor back, freeing the text it owns. */
static void poolPut(ZQSTRING *s, PoolChunk *c, int index)
{
    if (c->kind[index] == TEXT_OWNED)
        free(s->data);
    c->kind[index] = TEXT_OWNED;
    s->data = NULL;
    s->len = 0;
    s->size = 0;
    pool.freeList[pool.freeCount++] = s;
}

void zq_strReleaseTemp(const ZQSTRING *cs)
{
    ZQSTRING *s = (ZQSTRING *)cs;
    if (!s || !(s->len & ZQ_TEMP_BIT))
        return;
    int index = 0;
    PoolChunk *c = chunkOf(s, &index);
    if (c) {
        poolPut(s, c, index);
        return;
    }
    /* A compiler temporary: its text goes, the variable stays. */
    free(s->data);
    s->data = NULL;
    s->len = 0;
    s->size = 0;
}

ZQSTRING *zq_tempTake(char *data, size_t n, size_t size)
{
    if (n > ZQ_STR_MAX) {
        free(data);
        zq_errFatal(ZQ_ERR_OUT_OF_MEMORY, 0, NULL);
    }
    ZQSTRING *s = poolGet(TEXT_OWNED);
    s->data = data;
    s->len = (intptr_t)n | ZQ_TEMP_BIT;
    s->size = (intptr_t)size;
    if (data)
        data[n] = '\0';
    return s;
}

ZQSTRING *zq_tempNew(const char *p, size_t n)
{
    if (n == 0)
        return zq_tempEmpty();
    if (n < INLINE_ROOM) {
        ZQSTRING *s = poolGet(TEXT_INLINE);
        if (p)
            memcpy(s->data, p, n);
        s->data[n] = '\0';
        s->len = (intptr_t)n | ZQ_TEMP_BIT;
        return s;
    }
    char *data = zq_alloc(zq_strJoinLen(n, 1));
    if (p)
        memcpy(data, p, n);
    return zq_tempTake(data, n, n + 1);
}

ZQSTRING *zq_tempEmpty(void)
{
    return poolGet(TEXT_OWNED);
}

/* ---- operands ---- */

ZqText zq_textOf(const void *s, intptr_t len)
{
    ZqText t = {"", 0, NULL};
    if (!s)
        return t;
    if (len == -1)
        return zq_textOfDesc((const ZQSTRING *)s);
    t.p = (const char *)s;
    t.n = len > 0 ? strnlen(t.p, (size_t)len) : strlen(t.p);
    return t;
}

ZqText zq_textOfDesc(const ZQSTRING *d)
{
    ZqText t = {"", 0, NULL};
    if (!d)
        return t;
    if (d->data)
        t.p = d->data;
    t.n = d->data ? (size_t)ZQ_STRLEN(d) : 0;
    if (d->len & ZQ_TEMP_BIT)
        t.temp = (ZQSTRING *)d;
    return t;
}

void zq_textDone(ZqText *t)
{
    if (t->temp)
        zq_strReleaseTemp(t->temp);
    t->temp = NULL;
}

/* Whether the temporary behind a text owns it, so that its buffer can be
   taken over instead of copied. */
static int ownsText(const ZqText *t)
{
    return t->temp && t->temp->data && kindOf(t->temp) == TEXT_OWNED;
}

/* Takes the buffer of an owning temporary into a descriptor. */
static void takeOver(ZQSTRING *dst, ZqText *t)
{
    ZQSTRING *src = t->temp;
    char *data = src->data;
    intptr_t n = ZQ_STRLEN(src), size = src->size;
    src->data = NULL;
    zq_strReleaseTemp(src);
    t->temp = NULL;
    free(dst->data);
    dst->data = data;
    dst->len = n;
    dst->size = size > n ? size : n + 1;
}

int zq_strReserve(ZQSTRING *s, size_t n, int grow)
{
    size_t size = s->data ? (size_t)s->size : 0;
    if (s->data && n + 1 <= size)
        return 1;
    if (s->data && isInline(s)) {
        /* Out of the pool's room into a block of its own. */
        int index = 0;
        PoolChunk *c = chunkOf(s, &index);
        char *data = zq_alloc(size);
        memcpy(data, s->data, size);
        s->data = data;
        c->kind[index] = TEXT_OWNED;
    }
    /* Room to grow into (up to the longest string), else a round size. */
    size_t want = zq_strJoinLen(n, 1), more = grow ? (n >> 3) + 32 : 15 - (n & 15);
    want += more < (size_t)INTPTR_MAX - want ? more : (size_t)INTPTR_MAX - want;
    char *data = zq_realloc(s->data, want);
    if (!s->data)
        data[0] = '\0';
    s->data = data;
    s->size = (intptr_t)want;
    return 1;
}

int zq_fixedIsWhole(void)
{
    return zq_runtime.dialect == 3;
}

/* Writes n bytes at p into a descriptor, a NUL-terminated buffer of unknown
   size (dstLen 0) or a buffer of dstLen bytes (NUL included), zero-filling
   the rest of a fixed-length one (blank-filling it in the qb dialect). */
void zq_strStore(void *dst, intptr_t dstLen, int32_t fixedFlag, const char *p, size_t n)
{
    if (!dst)
        return;
    if (dstLen == -1) {
        ZQSTRING *d = dst;
        if (n == 0) {
            if (d->data)
                d->data[0] = '\0';
            d->len = 0;
            return;
        }
        /* The text may lie inside the destination's own buffer. */
        if (d->data && p >= d->data && p < d->data + d->size) {
            memmove(d->data, p, n);
        } else {
            if (d->data && isInline(d)) {
                zq_strReserve(d, n, 0);
            } else if (!d->data || (size_t)d->size < n + 1 || (size_t)d->size > 2 * n + 64) {
                free(d->data);
                d->data = NULL;
                d->size = 0;
                zq_strReserve(d, n, 0);
            }
            memcpy(d->data, p, n);
        }
        d->data[n] = '\0';
        d->len = (intptr_t)n;
        return;
    }
    char *buf = dst;
    if (dstLen == 0) {
        memmove(buf, p, n);
        buf[n] = '\0';
        return;
    }
    size_t cap = (size_t)dstLen - 1;
    size_t m = n < cap ? n : cap;
    memmove(buf, p, m);
    if (fixedFlag && zq_fixedIsWhole()) {
        memset(buf + m, ' ', cap - m);
        buf[cap] = '\0';
    } else if (fixedFlag) {
        memset(buf + m, 0, (size_t)dstLen - m);
    } else {
        buf[m] = '\0';
    }
}

void zq_strStoreOut(ZQSTRING *dst, const char *p, size_t n)
{
    if (!dst)
        return;
    if (dst->len & ZQ_TEMP_BIT) {
        zq_strReleaseTemp(dst);
        return;
    }
    zq_strStore(dst, -1, 0, p, n);
}

/* ---- assignment ---- */

static ZQSTRING *assign(void *dst, intptr_t dstLen, const void *src, intptr_t srcLen,
                        int32_t fixedFlag, int init)
{
    if (!dst) {
        ZqText t = zq_textOf(src, srcLen);
        zq_textDone(&t);
        return NULL;
    }
    if (init && dstLen == -1)
        memset(dst, 0, sizeof(ZQSTRING));
    if (dst == src && dstLen == srcLen)
        return dst; /* s = s */
    ZqText t = zq_textOf(src, srcLen);
    if (dstLen == -1 && ownsText(&t) && t.temp != dst) {
        takeOver(dst, &t);
        return dst;
    }
    zq_strStore(dst, dstLen, fixedFlag, t.p, t.n);
    zq_textDone(&t);
    return dstLen == -1 ? dst : NULL;
}

ZQSTRING *zq_StrAssign(void *dst, intptr_t dstLen, const void *src, intptr_t srcLen,
                       int32_t fixedFlag)
{
    return assign(dst, dstLen, src, srcLen, fixedFlag, 0);
}

ZQSTRING *zq_StrInit(void *dst, intptr_t dstLen, const void *src, intptr_t srcLen,
                     int32_t fixedFlag)
{
    return assign(dst, dstLen, src, srcLen, fixedFlag, 1);
}

/* ---- release ---- */

void zq_StrDelete(const ZQSTRING *cs)
{
    ZQSTRING *s = (ZQSTRING *)cs;
    if (!s)
        return;
    int index = 0;
    PoolChunk *c = chunkOf(s, &index);
    if (c) {
        /* A pool temporary deleted like a variable: back to the pool. */
        if (s->len & ZQ_TEMP_BIT)
            poolPut(s, c, index);
        return;
    }
    free(s->data);
    s->data = NULL;
    s->len = 0;
    s->size = 0;
}

int32_t zq_hStrDelTemp(const ZQSTRING *s)
{
    zq_strReleaseTemp(s);
    return 0;
}

/* ---- concatenation ---- */

ZQSTRING *zq_StrConcat(ZQSTRING *dst, const void *a, intptr_t aLen, const void *b,
                       intptr_t bLen)
{
    ZqText ta = zq_textOf(a, aLen), tb = zq_textOf(b, bLen);
    size_t n = zq_strJoinLen(ta.n, tb.n);
    ZQSTRING result = {NULL, 0, 0};
    if (ownsText(&ta) && ta.temp != (ZQSTRING *)b) {
        /* The left side is a temporary of its own: grow it in place. */
        takeOver(&result, &ta);
        if (n > 0) {
            /* b may point into the buffer being grown only if it is a view
               of it, which a temporary never is. */
            zq_strReserve(&result, n, 1);
            memcpy(result.data + ta.n, tb.p, tb.n);
        }
    } else if (n > 0) {
        zq_strReserve(&result, n, 1);
        memcpy(result.data, ta.p, ta.n);
        memcpy(result.data + ta.n, tb.p, tb.n);
    }
    if (result.data)
        result.data[n] = '\0';
    result.len = (intptr_t)n;
    zq_textDone(&ta);
    zq_textDone(&tb);
    if (!dst) {
        free(result.data);
        return NULL;
    }
    *dst = result;
    dst->len |= ZQ_TEMP_BIT;
    return dst;
}

static ZQSTRING *append(void *dst, intptr_t dstLen, const void *src, intptr_t srcLen,
                        int32_t fixedFlag)
{
    ZqText t = zq_textOf(src, srcLen);
    if (!dst) {
        zq_textDone(&t);
        return NULL;
    }
    if (dstLen == -1) {
        ZQSTRING *d = dst;
        size_t old = d->data ? (size_t)ZQ_STRLEN(d) : 0;
        if (t.n > 0) {
            /* The source may be the destination itself or lie inside it. */
            ptrdiff_t inside = -1;
            if (d->data && t.p >= d->data && t.p < d->data + d->size)
                inside = t.p - d->data;
            zq_strReserve(d, zq_strJoinLen(old, t.n), 1);
            const char *p = inside >= 0 ? d->data + inside : t.p;
            memmove(d->data + old, p, t.n);
            d->data[old + t.n] = '\0';
            d->len = (intptr_t)(old + t.n) | (d->len & ZQ_TEMP_BIT);
        }
        zq_textDone(&t);
        return d;
    }
    char *buf = dst;
    size_t old = dstLen > 0 ? strnlen(buf, (size_t)dstLen) : strlen(buf);
    if (dstLen > 0 && fixedFlag && zq_fixedIsWhole())
        old = (size_t)dstLen - 1; /* always full: nothing more fits */
    size_t n = t.n;
    if (dstLen > 0) {
        size_t cap = (size_t)dstLen - 1;
        if (old > cap)
            old = cap;
        if (n > cap - old)
            n = cap - old;
    }
    memmove(buf + old, t.p, n);
    if (dstLen > 0 && fixedFlag)
        memset(buf + old + n, 0, (size_t)dstLen - old - n);
    else
        buf[old + n] = '\0';
    zq_textDone(&t);
    return NULL;
}

ZQSTRING *zq_StrConcatAssign(void *dst, intptr_t dstLen, const void *src, intptr_t srcLen,
                             int32_t fixedFlag)
{
    return append(dst, dstLen, src, srcLen, fixedFlag);
}

ZQSTRING *zq_StrConcatByref(void *dst, intptr_t dstLen, const void *src, intptr_t srcLen,
                            int32_t fixedFlag)
{
    return append(dst, dstLen, src, srcLen, fixedFlag);
}

/* ---- comparison and length ---- */

int32_t zq_StrCompare(const void *a, intptr_t aLen, const void *b, intptr_t bLen)
{
    ZqText ta = zq_textOf(a, aLen), tb = zq_textOf(b, bLen);
    int32_t r = zq_ruleStrCompare(ta.p, ta.n, tb.p, tb.n);
    zq_textDone(&ta);
    if (tb.temp != ta.temp)
        zq_textDone(&tb);
    return r;
}

intptr_t zq_StrLen(const void *s, intptr_t len)
{
    ZqText t = zq_textOf(s, len);
    intptr_t n = (intptr_t)t.n;
    zq_textDone(&t);
    return n;
}

/* ---- temporaries ---- */

ZQSTRING *zq_StrAllocTempResult(const ZQSTRING *cs)
{
    ZQSTRING *s = (ZQSTRING *)cs;
    ZQSTRING *t = poolGet(TEXT_OWNED);
    if (s) {
        t->data = s->data;
        t->len = ZQ_STRLEN(s) | ZQ_TEMP_BIT;
        t->size = s->size;
        if (!t->data)
            t->len = ZQ_TEMP_BIT;
        s->data = NULL;
        s->len = 0;
        s->size = 0;
    }
    return t;
}

static ZQSTRING *view(const char *p, size_t n, size_t cap)
{
    ZQSTRING *t = poolGet(TEXT_VIEW);
    t->data = (char *)p;
    t->len = (p ? (intptr_t)n : 0) | ZQ_TEMP_BIT;
    t->size = (intptr_t)cap;
    return t;
}

ZQSTRING *zq_StrAllocTempDescZ(const char *str)
{
    size_t n = str ? strlen(str) : 0;
    return view(str, n, n);
}

ZQSTRING *zq_StrAllocTempDescZEx(const char *str, intptr_t len)
{
    size_t n = str && len > 0 ? (size_t)len : 0;
    return view(str, n, n);
}

ZQSTRING *zq_StrAllocTempDescF(const void *str, intptr_t len)
{
    const char *p = str;
    if (!p)
        return view(NULL, 0, 0);
    if (len <= 0) {
        size_t n = strlen(p);
        return view(p, n, n);
    }
    size_t whole = (size_t)len - 1;
    return view(p, zq_fixedIsWhole() ? whole : strnlen(p, (size_t)len), whole);
}

/* The writable room of a descriptor that MID assignment, LSET and RSET
   write into: a view's buffer size, else its text. */
size_t zq_strRoom(const ZQSTRING *s)
{
    if (s && isView(s))
        return (size_t)s->size;
    return s && s->data ? (size_t)ZQ_STRLEN(s) : 0;
}

int zq_strIsView(const ZQSTRING *s)
{
    return s && isView(s);
}
