/* A small harness for the runtime library's unit tests: checks that count
   failures, capture of what the library writes to standard output, and a
   child process for the paths that end the program. */
#ifndef RT_TEST_H
#define RT_TEST_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../../src/rtlib/zq-rt.h"

static int rtFailures;

#define CHECK(cond)                                                              \
    do {                                                                         \
        if (!(cond)) {                                                           \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            rtFailures++;                                                        \
        }                                                                        \
    } while (0)

#define CHECK_INT(got, want)                                                      \
    do {                                                                          \
        long long g_ = (long long)(got), w_ = (long long)(want);                  \
        if (g_ != w_) {                                                           \
            fprintf(stderr, "%s:%d: %s is %lld, expected %lld\n", __FILE__, __LINE__, \
                    #got, g_, w_);                                                \
            rtFailures++;                                                         \
        }                                                                         \
    } while (0)

#define CHECK_STR(got, want)                                                         \
    do {                                                                             \
        const char *g_ = (got), *w_ = (want);                                        \
        if (!g_ || strcmp(g_, w_) != 0) {                                            \
            fprintf(stderr, "%s:%d: %s is \"%s\", expected \"%s\"\n", __FILE__, __LINE__, \
                    #got, g_ ? g_ : "(null)", w_);                                   \
            rtFailures++;                                                            \
        }                                                                            \
    } while (0)

/* The text of a descriptor, released when it is a temporary (as generated
   code would consume it); the copy is kept in a rotating buffer. */
static __attribute__((unused)) const char *rtText(ZQSTRING *s)
{
    static char bufs[8][512];
    static int next;
    char *b = bufs[next++ & 7];
    size_t n = s && s->data ? (size_t)ZQ_STRLEN(s) : 0;
    if (n > 511)
        n = 511;
    if (n)
        memcpy(b, s->data, n);
    b[n] = '\0';
    zq_hStrDelTemp(s);
    return b;
}

/* A wide text as UTF-8, released (wide results belong to the caller). */
static __attribute__((unused)) const char *rtWide(zq_wchar *w)
{
    static char bufs[8][512];
    static int next;
    char *b = bufs[next++ & 7];
    size_t n;
    char *p = zq_wtoNarrow(w ? w : (zq_wchar *)L"", zq_wlen(w), &n);
    snprintf(b, 512, "%s", p);
    free(p);
    zq_WstrDelete(w);
    return b;
}

/* What the library writes to standard output between the two calls. */
static FILE *rtCapFile;
static int rtCapSaved = -1;

static __attribute__((unused)) void capBegin(void)
{
    fflush(stdout);
    rtCapFile = tmpfile();
    rtCapSaved = dup(1);
    dup2(fileno(rtCapFile), 1);
}

static __attribute__((unused)) const char *capEnd(void)
{
    static char buf[4096];
    fflush(stdout);
    dup2(rtCapSaved, 1);
    close(rtCapSaved);
    long n = ftell(rtCapFile);
    if (n < 0)
        n = 0;
    if (n > (long)sizeof buf - 1)
        n = (long)sizeof buf - 1;
    rewind(rtCapFile);
    size_t got = fread(buf, 1, (size_t)n, rtCapFile);
    buf[got] = '\0';
    fclose(rtCapFile);
    return buf;
}

/* Runs fn in a child process; its exit status and standard error. */
static __attribute__((unused)) int rtInChild(void (*fn)(void), char *errText, size_t errSize)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 2);
        fn();
        _exit(0);
    }
    close(fds[1]);
    size_t k = 0;
    ssize_t r;
    while (k < errSize - 1 && (r = read(fds[0], errText + k, errSize - 1 - k)) > 0)
        k += (size_t)r;
    errText[k] = '\0';
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

static __attribute__((unused)) int rtReport(const char *name)
{
    if (rtFailures) {
        fprintf(stderr, "%s: %d check(s) failed\n", name, rtFailures);
        return 1;
    }
    printf("%s: all checks passed\n", name);
    return 0;
}

#endif
