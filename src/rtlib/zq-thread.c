/* THREADCREATE and THREADWAIT, mutexes and condition variables over POSIX
   threads. A thread's handle lives until THREADWAIT has joined it. */
#include <pthread.h>
#include <stdlib.h>

#include "zq-rt.h"

/* Starts and joins POSIX threads and wraps mutexes and condition variables as opaque heap handles.
   zq_ThreadCreate fills a record that the new thread reads in threadStart and that zq_ThreadWait
   later joins through and frees, so a handle is good for one wait. The mutex and condition calls
   turn a null handle or a failed lock, unlock, signal or wait into -1. */
typedef struct ZqThread {
    pthread_t id;
    void (*proc)(void *);
    void *param;
} ZqThread;

static void *threadStart(void *arg)
{
    /* The record is not freed here: zq_ThreadWait still needs its id after the procedure has
       returned. */
    ZqThread *t = arg;
    zq_sigThreadStart();
    t->proc(t->param);
    zq_sigThreadEnd();
    return NULL;
}

void *zq_ThreadCreate(void (*proc)(void *), void *param, intptr_t stackSize)
{
    if (!proc)
        return NULL;
    ZqThread *t = zq_alloc(sizeof *t);
    t->proc = proc;
    t->param = param;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    /* Zero or a negative size keeps the default stack; a small one is raised, so 10000 becomes
       65536. */
    if (stackSize > 0)
        pthread_attr_setstacksize(&attr, (size_t)stackSize < 65536 ? 65536 : (size_t)stackSize);
    int r = pthread_create(&t->id, &attr, threadStart, t);
    pthread_attr_destroy(&attr);
    if (r != 0) {
        free(t);
        return NULL;
    }
    return t;
}

int32_t zq_ThreadWait(void *thread)
{
    ZqThread *t = thread;
    if (!t)
        return -1;
    int r = pthread_join(t->id, NULL);
    free(t);
    return r == 0 ? 0 : -1;
}

void *zq_MutexCreate(void)
{
    pthread_mutex_t *m = zq_alloc(sizeof *m);
    pthread_mutex_init(m, NULL);
    return m;
}

int32_t zq_MutexDestroy(void *mutex)
{
    if (!mutex)
        return -1;
    pthread_mutex_destroy(mutex);
    free(mutex);
    return 0;
}

int32_t zq_MutexLock(void *mutex)
{
    return mutex && pthread_mutex_lock(mutex) == 0 ? 0 : -1;
}

int32_t zq_MutexUnlock(void *mutex)
{
    return mutex && pthread_mutex_unlock(mutex) == 0 ? 0 : -1;
}

void *zq_CondCreate(void)
{
    pthread_cond_t *c = zq_alloc(sizeof *c);
    pthread_cond_init(c, NULL);
    return c;
}

int32_t zq_CondDestroy(void *cond)
{
    if (!cond)
        return -1;
    pthread_cond_destroy(cond);
    free(cond);
    return 0;
}

int32_t zq_CondSignal(void *cond)
{
    return cond && pthread_cond_signal(cond) == 0 ? 0 : -1;
}

int32_t zq_CondBroadcast(void *cond)
{
    return cond && pthread_cond_broadcast(cond) == 0 ? 0 : -1;
}

int32_t zq_CondWait(void *cond, void *mutex)
{
    /* The caller must hold the mutex. It is released during the wait and held again on return;
       wakeups can be spurious, so retest the condition in a loop. */
    return cond && mutex && pthread_cond_wait(cond, mutex) == 0 ? 0 : -1;
}
