/* The multithreaded library: each thread has its own temporaries, error
   number and DATA position, so threads that work with strings at the same
   time neither share nor lose anything. */
#include <pthread.h>

#include "rt-test.h"

#define THREADS 4

static void *work(void *arg)
{
    intptr_t id = (intptr_t)arg;
    int bad = 0;
    char want[8];
    snprintf(want, sizeof want, "%d", (int)id);
    ZQ_DATADESC data[] = {{1, want}, {0xFFFF, NULL}};
    zq_DataRestore(data);
    zq_ErrorSetNum((int32_t)id);
    ZQSTRING s = {0, 0, 0};
    for (int i = 0; i < 50000; i++) {
        ZQSTRING c = {0, 0, 0};
        zq_StrConcat(&c, zq_IntToStr((int32_t)id), -1, zq_SPACE(2), -1);
        zq_StrAssign(&s, -1, &c, -1, 0);
        if (zq_StrCompare(zq_LEFT(&s, 1), -1, want, 0) != 0 || zq_StrLen(&s, -1) != 3)
            bad++;
        zq_StrDelete(&c);
    }
    int32_t read = -1;
    zq_DataReadInt(&read);
    if (read != id || zq_ErrorGetNum() != id || zq_tempInUse() != 0)
        bad++;
    zq_StrDelete(&s);
    return (void *)(intptr_t)bad;
}

/* THREADCREATE, THREADWAIT and a mutex around a shared counter. */
static void *counterLock;
static int counter;

static void countUp(void *arg)
{
    for (int i = 0; i < 10000; i++) {
        zq_MutexLock(counterLock);
        counter += (int)(intptr_t)arg;
        zq_MutexUnlock(counterLock);
    }
}

static void testThreadKeywords(void)
{
    counterLock = zq_MutexCreate();
    void *t[THREADS];
    for (intptr_t i = 0; i < THREADS; i++)
        t[i] = zq_ThreadCreate(countUp, (void *)(i + 1), 0);
    for (int i = 0; i < THREADS; i++)
        CHECK_INT(zq_ThreadWait(t[i]), 0);
    CHECK_INT(counter, 10000 * (1 + 2 + 3 + 4));
    CHECK_INT(zq_MutexDestroy(counterLock), 0);
    void *cond = zq_CondCreate();
    CHECK_INT(zq_CondSignal(cond), 0);
    CHECK_INT(zq_CondBroadcast(cond), 0);
    CHECK_INT(zq_CondDestroy(cond), 0);
    CHECK(zq_ThreadCreate(NULL, NULL, 0) == NULL);
}

/* THREADCALL of a cdecl procedure: every kind of argument arrives, copied
   before the call returns. */
typedef struct Pair {
    int32_t l;
    float f;
} Pair;

static int32_t gotLong;
static double gotDouble;
static Pair gotPair;
static int8_t gotByte;
static int64_t gotLongint;
static void *gotPointer;

static void calledProc(int32_t l, double d, Pair p, int8_t b, int64_t q, void *ptr)
{
    gotLong = l;
    gotDouble = d;
    gotPair = p;
    gotByte = b;
    gotLongint = q;
    gotPointer = ptr;
}

static void testThreadCall(void)
{
    int32_t l = -7;
    double d = 2.5;
    Pair p = {42, 1.5f};
    int8_t b = -3;
    int64_t q = -5000000000LL;
    void *ptr = &l;
    void *t = zq_ThreadCall((void *)calledProc, 1, 0, 6, (intptr_t)6, &l, (intptr_t)11, &d,
                            (intptr_t)12, (intptr_t)2, (intptr_t)6, (intptr_t)10, &p,
                            (intptr_t)2, &b, (intptr_t)8, &q, (intptr_t)13, &ptr);
    l = 0; /* the thread has its own copies */
    CHECK(t != NULL);
    CHECK_INT(zq_ThreadWait(t), 0);
    CHECK_INT(gotLong, -7);
    CHECK(gotDouble == 2.5);
    CHECK_INT(gotPair.l, 42);
    CHECK(gotPair.f == 1.5f);
    CHECK_INT(gotByte, -3);
    CHECK_INT(gotLongint, -5000000000LL);
    CHECK(gotPointer == &l);
    /* A type code that does not exist makes no thread. */
    CHECK(zq_ThreadCall((void *)calledProc, 1, 0, 1, (intptr_t)99, &l) == NULL);
}

int main(void)
{
    testThreadKeywords();
    testThreadCall();
    pthread_t t[THREADS];
    for (intptr_t i = 0; i < THREADS; i++)
        pthread_create(&t[i], NULL, work, (void *)(i + 1));
    for (int i = 0; i < THREADS; i++) {
        void *bad;
        pthread_join(t[i], &bad);
        CHECK_INT((intptr_t)bad, 0);
    }
    return rtReport("rt-mt");
}
