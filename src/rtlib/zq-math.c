/* SGN, FIX, FRAC, RND and RANDOMIZE; memory swap and copy, FRE; the type
   test and the OBJECT class every class with virtual procedures derives
   from. */
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "zq-rt.h"

int32_t zq_SGNi(int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
int32_t zq_SGNl(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
int32_t zq_SGNSingle(float v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
int32_t zq_SGNDouble(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
float zq_FIXSingle(float v) { return truncf(v); }
double zq_FIXDouble(double v) { return trunc(v); }
float zq_FRACf(float v) { return v - truncf(v); }
double zq_FRACd(double v) { return v - trunc(v); }

/* RND: a 64-bit xorshift* generator; the same seed gives the same numbers. */
typedef struct RandomState {
    uint64_t state;
    double last;
} RandomState;

static ZQ_TLS RandomState rnd = {0x853C49E6748FEA9Bull, 0};

static double nextRandom(void)
{
    uint64_t x = rnd.state;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    rnd.state = x;
    rnd.last = (double)((x * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
    return rnd.last;
}

static void seedFrom(double seed)
{
    uint64_t bits;
    memcpy(&bits, &seed, sizeof bits);
    rnd.state = bits ^ 0x9E3779B97F4A7C15ull;
    if (!rnd.state)
        rnd.state = 0x853C49E6748FEA9Bull;
    nextRandom();
}

void zq_Randomize(double seed, int32_t algorithm)
{
    (void)algorithm;
    if (seed == -1.0) {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        seed = (double)ts.tv_sec * 1e9 + (double)ts.tv_nsec;
    }
    seedFrom(seed);
}

/* n > 0 the next number, 0 the last one again, n < 0 the first number of
   the sequence that n starts. */
double zq_Rnd(float n)
{
    if (n == 0.0f)
        return rnd.last;
    if (n < 0.0f)
        seedFrom(n);
    return nextRandom();
}

/* ---- memory ---- */

void zq_MemSwap(void *a, void *b, intptr_t size)
{
    if (!a || !b || a == b || size <= 0)
        return;
    unsigned char *p = a, *q = b, t;
    for (intptr_t i = 0; i < size; i++) {
        t = p[i];
        p[i] = q[i];
        q[i] = t;
    }
}

/* LSET of structures: as much of src as fits, the rest of dst zero. */
void zq_MemCopyClear(void *dst, uintptr_t dstSize, const void *src, uintptr_t srcSize)
{
    if (!dst)
        return;
    uintptr_t n = srcSize < dstSize ? srcSize : dstSize;
    if (src && n)
        memmove(dst, src, n);
    memset((char *)dst + n, 0, dstSize - n);
}

/* FRE: the memory the system still has available. */
uintptr_t zq_GetMemAvail(int32_t mode)
{
    (void)mode;
    long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0)
        return 0;
    unsigned long long bytes = (unsigned long long)pages * (unsigned long long)size;
    return bytes > (uintptr_t)-1 ? (uintptr_t)-1 : (uintptr_t)bytes;
}

/* ---- OBJECT and the type test ---- */

/* OBJECT's run-time type information and virtual table: slot 0 unused,
   slot 1 the type information, the procedure slots after it. An object's
   first field points at slot 2. */
zq_RTTI zq_objectRtti __asm__("__zq_ZTS6Object") = {NULL, "6Object", NULL};
static void *const objectVtable[3] = {NULL, &zq_objectRtti, NULL};

typedef struct ZqObject {
    const void *vptr;
} ZqObject;

void zq_objectCtor(ZqObject *self) __asm__("_ZN10zq_Object$C1Ev");
void zq_objectCopyCtor(ZqObject *self, const ZqObject *rhs) __asm__("_ZN10zq_Object$C1ERKS_");

void zq_objectCtor(ZqObject *self)
{
    self->vptr = &objectVtable[2];
}

void zq_objectCopyCtor(ZqObject *self, const ZqObject *rhs)
{
    (void)rhs;
    self->vptr = &objectVtable[2];
}

/* Whether an object is of the class of rtti or of one derived from it:
   -1 true, 0 false. Classes are compared by their type information or,
   across modules that each hold a copy, by its id text. */
int32_t zq_IsTypeOf(void *object, void *rtti)
{
    if (!object || !rtti)
        return 0;
    void *const *vptr = *(void *const *const *)object;
    if (!vptr)
        return 0;
    const zq_RTTI *want = rtti, *t = vptr[-1];
    for (; t; t = t->rttibase)
        if (t == want || (t->id && want->id && strcmp(t->id, want->id) == 0))
            return -1;
    return 0;
}
