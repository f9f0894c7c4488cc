/* The operating system: the command line, the current and the program's
   directory, TIMER, TIME and DATE, SHELL, ENVIRON, SLEEP, MKDIR, RMDIR,
   CHDIR and BEEP. */
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fnmatch.h>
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
    char *cmd = zq_pathText(command);
    if (!cmd)
        return -1;
    fflush(NULL);
    int status = system(cmd[0] ? cmd : (getenv("SHELL") ? getenv("SHELL") : "/bin/sh"));
    free(cmd);
    if (status == -1)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ZQSTRING *zq_GetEnviron(const ZQSTRING *name)
{
    char *n = zq_pathText(name);
    ZQSTRING *r = zText(n ? getenv(n) : NULL);
    free(n);
    return r;
}

/* SETENVIRON "name=value" (an empty value removes the variable). A text
   holding CHR(0) names no variable: nothing is set. */
int32_t zq_SetEnviron(const ZQSTRING *text)
{
    char *t = zq_pathText(text);
    char *eq = t ? strchr(t, '=') : NULL;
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

/* SLEEP ms, 1: a key does not end the wait; the result is an error code. */
int32_t zq_SleepEx(int32_t ms, int32_t keysIgnored)
{
    if (keysIgnored != 0 && keysIgnored != 1)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    if (!keysIgnored)
        return zq_errSet(zq_Sleep(ms));
    fflush(stdout);
    if (ms > 0) {
        struct timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }
    return zq_errSet(0);
}

int32_t zq_SleepQB(int32_t seconds)
{
    return zq_Sleep(seconds < 0 ? -1 : seconds * 1000);
}

static int32_t pathCall(const ZQSTRING *path, int (*fn)(const char *))
{
    char *p = zq_pathText(path);
    int r = p ? fn(p) : -1;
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

/* ---- RUN, CHAIN, EXEC ---- */

/* Runs a program with its arguments split at blanks and waits for it: its
   exit status, -1 when it could not be started. */
static int32_t runProgram(const ZQSTRING *prog, const ZQSTRING *args)
{
    char *p = zq_pathText(prog), *a = args ? zq_pathText(args) : NULL;
    if (!p || (args && !a)) {
        free(p);
        free(a);
        return -1;
    }
    /* Each character of the name takes up to 4 bytes quoted ('\''), then
       the two quotes, the blank, the arguments and the NUL. */
    char *cmd = zq_alloc(strlen(p) * 4 + (a ? strlen(a) : 0) + 4);
    /* The program's name is quoted; its arguments go to the shell as they are. */
    size_t k = 0;
    cmd[k++] = '\'';
    for (const char *c = p; *c; c++) {
        if (*c == '\'') {
            memcpy(cmd + k, "'\\''", 4);
            k += 4;
        } else {
            cmd[k++] = *c;
        }
    }
    cmd[k++] = '\'';
    cmd[k] = '\0';
    if (a && *a) {
        strcat(cmd, " ");
        strcat(cmd, a);
    }
    /* A program named by its path must be there to be started. */
    int named = p[0] != '\0' && (!strchr(p, '/') || access(p, X_OK) == 0);
    free(p);
    free(a);
    fflush(NULL);
    int status = named ? system(cmd) : -1;
    free(cmd);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return -1;
    return WEXITSTATUS(status);
}

int32_t zq_Exec(const ZQSTRING *prog, const ZQSTRING *args)
{
    return runProgram(prog, args);
}

int32_t zq_Chain(const ZQSTRING *prog)
{
    return runProgram(prog, NULL);
}

/* RUN: the program takes this one's place; -1 when it cannot start. */
int32_t zq_Run(const ZQSTRING *prog, const ZQSTRING *args)
{
    int32_t r = runProgram(prog, args);
    if (r < 0)
        return -1;
    zq_End(r);
    return r;
}

/* ---- DIR ---- */

/* Attribute bits of DIR: 1 read-only, 2 hidden, 16 directory, 32 archive
   (an ordinary file). */
enum { ATTR_READONLY = 1, ATTR_HIDDEN = 2, ATTR_DIRECTORY = 16, ATTR_ARCHIVE = 32 };

typedef struct DirState {
    DIR *dir;
    char *path;    /* the directory searched, with its slash */
    char *pattern; /* the name pattern */
    int32_t attrs;
} DirState;

static ZQ_TLS DirState dirState;

static void dirClose(void)
{
    if (dirState.dir)
        closedir(dirState.dir);
    free(dirState.path);
    free(dirState.pattern);
    memset(&dirState, 0, sizeof dirState);
}

static ZQSTRING *dirNext(int64_t *outAttr)
{
    if (outAttr)
        *outAttr = 0;
    while (dirState.dir) {
        struct dirent *d = readdir(dirState.dir);
        if (!d)
            break;
        if (!strcmp(d->d_name, ".") || !strcmp(d->d_name, "..") ||
            fnmatch(dirState.pattern, d->d_name, FNM_PERIOD) != 0)
            continue;
        size_t n = strlen(dirState.path) + strlen(d->d_name) + 1;
        char *full = zq_alloc(n);
        snprintf(full, n, "%s%s", dirState.path, d->d_name);
        struct stat st;
        int ok = stat(full, &st) == 0;
        free(full);
        if (!ok)
            continue;
        int32_t a = S_ISDIR(st.st_mode) ? ATTR_DIRECTORY : ATTR_ARCHIVE;
        if (!(st.st_mode & S_IWUSR))
            a |= ATTR_READONLY;
        if (d->d_name[0] == '.')
            a |= ATTR_HIDDEN;
        /* Directories and hidden names only when asked for. */
        if ((a & ATTR_DIRECTORY) && !(dirState.attrs & ATTR_DIRECTORY))
            continue;
        if ((a & ATTR_HIDDEN) && !(dirState.attrs & ATTR_HIDDEN))
            continue;
        if (outAttr)
            *outAttr = a;
        return zText(d->d_name);
    }
    dirClose();
    return zq_tempEmpty();
}

/* A pattern holding CHR(0) matches nothing (the search ends, and the next
   DIR without a pattern gives "" too). */
static ZQSTRING *dirFirst(const ZQSTRING *mask, int32_t attrs, int64_t *outAttr)
{
    dirClose();
    char *m = zq_pathText(mask);
    if (!m) {
        if (outAttr)
            *outAttr = 0;
        return zq_tempEmpty();
    }
    char *slash = strrchr(m, '/');
    if (slash) {
        dirState.pattern = strdup(slash + 1);
        slash[1] = '\0';
        dirState.path = strdup(m);
    } else {
        dirState.pattern = strdup(m);
        dirState.path = strdup("");
    }
    free(m);
    if (!dirState.pattern || !dirState.path) {
        dirClose();
        return zq_tempEmpty();
    }
    if (!dirState.pattern[0]) {
        free(dirState.pattern);
        dirState.pattern = strdup("*");
    }
    dirState.attrs = attrs;
    dirState.dir = opendir(dirState.path[0] ? dirState.path : ".");
    return dirNext(outAttr);
}

ZQSTRING *zq_Dir(const ZQSTRING *mask, int32_t attrs, int32_t *outAttr)
{
    int64_t a;
    ZQSTRING *r = dirFirst(mask, attrs, &a);
    if (outAttr)
        *outAttr = (int32_t)a;
    return r;
}

ZQSTRING *zq_Dir64(const ZQSTRING *mask, int32_t attrs, int64_t *outAttr)
{
    return dirFirst(mask, attrs, outAttr);
}

ZQSTRING *zq_DirNext(int32_t *outAttr)
{
    int64_t a;
    ZQSTRING *r = dirNext(&a);
    if (outAttr)
        *outAttr = (int32_t)a;
    return r;
}

ZQSTRING *zq_DirNext64(int64_t *outAttr)
{
    return dirNext(outAttr);
}

/* SETTIME and SETDATE need privileges the program does not have here. */
int32_t zq_SetTime(const ZQSTRING *text)
{
    zq_strReleaseTemp(text);
    return -1;
}

int32_t zq_SetDate(const ZQSTRING *text)
{
    zq_strReleaseTemp(text);
    return -1;
}

/* ---- dynamic libraries ---- */

/* A name holding CHR(0) names no library and no symbol. */
void *zq_DylibLoad(const ZQSTRING *name)
{
    char *n = zq_pathText(name);
    void *h = NULL;
    if (n && n[0]) {
        h = dlopen(n, RTLD_LAZY);
        /* A bare name is also tried as lib<name>.so. */
        if (!h && !strchr(n, '/') && !strchr(n, '.')) {
            size_t k = strlen(n) + 8;
            char *lib = zq_alloc(k);
            snprintf(lib, k, "lib%s.so", n);
            h = dlopen(lib, RTLD_LAZY);
            free(lib);
        }
    }
    free(n);
    return h;
}

void *zq_DylibSymbol(void *lib, const ZQSTRING *name)
{
    char *n = zq_pathText(name);
    void *p = lib && n && n[0] ? dlsym(lib, n) : NULL;
    free(n);
    return p;
}

void *zq_DylibSymbolByOrd(void *lib, int16_t ordinal)
{
    (void)lib;
    (void)ordinal;
    return NULL; /* libraries here export by name only */
}

int32_t zq_DylibFree(void *lib)
{
    return lib && dlclose(lib) == 0 ? 0 : -1;
}
