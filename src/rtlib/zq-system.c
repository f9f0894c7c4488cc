/* The operating system: the command line, the current and the program's
   directory, TIMER, TIME and DATE, SHELL, ENVIRON, SLEEP, MKDIR, RMDIR,
   CHDIR and BEEP. */
#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "zq-rt.h"

static char *cText(const ZQSTRING *s)
{
    ZqText t = zq_textOfDesc(s);
    char *p = zq_alloc(t.n + 1);
    memcpy(p, t.p, t.n);
    p[t.n] = '\0';
    zq_textDone(&t);
    return p;
}

static ZQSTRING *zText(const char *z)
{
    return zq_tempNew(z ? z : "", z ? strlen(z) : 0);
}

/* COMMAND(n): argument n (0 the program), -1 all arguments joined by
   blanks; an argument that is not there is the empty text. */
ZQSTRING *zq_Command(int32_t index)
{
    int argc = zq_runtime.argc;
    char **argv = zq_runtime.argv;
    if (index >= 0)
        return zText(index < argc && argv ? argv[index] : "");
    size_t n = 0;
    for (int i = 1; i < argc; i++)
        n += strlen(argv[i]) + 1;
    if (n == 0)
        return zq_tempEmpty();
    ZQSTRING *r = zq_tempNew(NULL, n - 1);
    size_t k = 0;
    for (int i = 1; i < argc; i++) {
        size_t len = strlen(argv[i]);
        memcpy(r->data + k, argv[i], len);
        k += len;
        if (i + 1 < argc)
            r->data[k++] = ' ';
    }
    return r;
}

ZQSTRING *zq_CurDir(void)
{
    char buf[PATH_MAX];
    return zText(getcwd(buf, sizeof buf) ? buf : "");
}

ZQSTRING *zq_ExePath(void)
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return zq_tempEmpty();
    buf[n] = '\0';
    char *slash = strrchr(buf, '/');
    if (slash)
        *(slash == buf ? slash + 1 : slash) = '\0';
    return zText(buf);
}

/* Seconds since midnight, local time. */
double zq_Timer(void)
{
    struct timeval tv;
    gettimeofday(&tv, NULL);
    time_t now = tv.tv_sec;
    struct tm lt;
    localtime_r(&now, &lt);
    return lt.tm_hour * 3600.0 + lt.tm_min * 60.0 + lt.tm_sec + tv.tv_usec / 1e6;
}

static ZQSTRING *timeText(const char *format)
{
    time_t now = time(NULL);
    struct tm lt;
    localtime_r(&now, &lt);
    char buf[32];
    size_t n = strftime(buf, sizeof buf, format, &lt);
    return zq_tempNew(buf, n);
}

ZQSTRING *zq_Time(void)
{
    return timeText("%H:%M:%S");
}

ZQSTRING *zq_Date(void)
{
    return timeText("%m-%d-%Y");
}

/* SHELL: the command's exit status, -1 when it could not run. */
int32_t zq_Shell(const ZQSTRING *command)
{
    char *cmd = cText(command);
    fflush(NULL);
    int status = system(cmd[0] ? cmd : (getenv("SHELL") ? getenv("SHELL") : "/bin/sh"));
    free(cmd);
    if (status == -1)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ZQSTRING *zq_GetEnviron(const ZQSTRING *name)
{
    char *n = cText(name);
    ZQSTRING *r = zText(getenv(n));
    free(n);
    return r;
}

/* SETENVIRON "name=value" (an empty value removes the variable). */
int32_t zq_SetEnviron(const ZQSTRING *text)
{
    char *t = cText(text);
    char *eq = strchr(t, '=');
    int r;
    if (!eq || eq == t) {
        r = -1;
    } else {
        *eq = '\0';
        r = eq[1] ? setenv(t, eq + 1, 1) : unsetenv(t);
    }
    free(t);
    return r == 0 ? 0 : -1;
}

/* SLEEP ms: -1 waits for a key; a key ends any wait early. */
int32_t zq_Sleep(int32_t ms)
{
    fflush(stdout);
    struct pollfd pfd = {0, POLLIN, 0};
    if (isatty(0)) {
        if (poll(&pfd, 1, ms < 0 ? -1 : ms) > 0)
            zq_Getkey();
        return 0;
    }
    if (ms > 0) {
        struct timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }
    return 0;
}

int32_t zq_SleepQB(int32_t seconds)
{
    return zq_Sleep(seconds < 0 ? -1 : seconds * 1000);
}

static int32_t pathCall(const ZQSTRING *path, int (*fn)(const char *))
{
    char *p = cText(path);
    int r = fn(p);
    free(p);
    return r == 0 ? 0 : -1;
}

static int makeDir(const char *p) { return mkdir(p, 0777); }

int32_t zq_MkDir(const ZQSTRING *path) { return pathCall(path, makeDir); }
int32_t zq_RmDir(const ZQSTRING *path) { return pathCall(path, rmdir); }
int32_t zq_ChDir(const ZQSTRING *path) { return pathCall(path, chdir); }

int32_t zq_Beep(void)
{
    zq_outWrite(0, "\a", 1);
    fflush(stdout);
    return 0;
}
