/* Runtime errors: the error number, ON ERROR handlers, RESUME and RESUME
   NEXT, the error location (ERL, the module and procedure names), the fatal
   message, signals and assertions.

   A handler belongs to the procedure frame that installed it: an error is
   sent there only when it is raised in that same frame; any other frame,
   deeper or already returned, gets the fatal message instead of a jump
   onto a stack frame that is not the handler's. Each entry point that
   generated code calls names its caller's frame by the caller's canonical
   frame address, found by unwinding one frame further. Code without unwind
   information (the assembler backends) stops the unwinder there; its frame
   is then named by the stack pointer before the call plus the arguments
   pushed for it (each call pushes them padded to 16 bytes on x86; on x86_64
   they travel in registers). */
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <unwind.h>

#include "zq-rt.h"

typedef struct FrameWalk {
    int depth;
    uintptr_t cfa;
} FrameWalk;

/* Callbacks come for this helper, the entry point, the generated procedure
   and its caller; the caller's context holds the procedure's own CFA. */
static _Unwind_Reason_Code walkFrame(struct _Unwind_Context *ctx, void *arg)
{
    FrameWalk *w = arg;
    if (w->depth++ == 3) {
        w->cfa = (uintptr_t)_Unwind_GetCFA(ctx);
        return _URC_END_OF_STACK;
    }
    return _URC_NO_REASON;
}

static __attribute__((noinline)) uintptr_t unwoundFrame(void)
{
    FrameWalk w = {0, 0};
    _Unwind_Backtrace(walkFrame, &w);
    return w.cfa;
}

#if defined(__i386__)
#define CALL_SITE_FRAME(argWords) \
    ((uintptr_t)__builtin_dwarf_cfa() + (((uintptr_t)(argWords) * 4 + 15) & ~(uintptr_t)15))
#else
#define CALL_SITE_FRAME(argWords) ((uintptr_t)__builtin_dwarf_cfa() + 0 * (argWords))
#endif

/* Used directly in each entry point: its own frame is the one unwound. */
#define FRAME_OF(argWords)                                                  \
    __extension__({                                                         \
        uintptr_t f_ = unwoundFrame();                                      \
        f_ ? f_ : CALL_SITE_FRAME(argWords);                                \
    })

/* A handler saved by the ON ERROR of a procedure, handed back to restore it. */
typedef struct SavedHandler {
    void *handler;
    uintptr_t frame;
    struct SavedHandler *below;
} SavedHandler;

typedef struct ErrorState {
    int32_t num;
    int32_t line;
    const char *module;   /* where the last error was raised */
    const char *modName;  /* set by the module's code (ERMN) */
    const char *funcName; /* set by the procedure's code (ERFN) */
    void *handler;
    uintptr_t handlerFrame;
    void *resume, *resumeNext;
    SavedHandler *saved;
    int savedCount;
} ErrorState;

static ZQ_TLS ErrorState err;

static const char *const errTexts[ZQ_ERR_COUNT] = {
    "no error",
    "illegal function call",
    "file not found",
    "file I/O error",
    "out of memory",
    "illegal resume",
    "out of bounds array access",
    "null pointer access",
    "no privileges",
    "interrupted signal",
    "illegal instruction signal",
    "floating point error signal",
    "segmentation violation signal",
    "termination request signal",
    "abnormal termination signal",
    "quit request signal",
    "return without gosub",
    "end of file",
    "bad file name or number",
    "bad record length",
};

const char *zq_errText(int32_t errnum)
{
    if (errnum >= 0 && errnum < ZQ_ERR_COUNT)
        return errTexts[errnum];
    return "unknown error";
}

int32_t zq_errSet(int32_t errnum)
{
    err.num = errnum;
    return errnum;
}

static int exitStatus(int32_t errnum)
{
    return errnum > 0 && errnum < 256 ? errnum : 1;
}

void zq_errFatal(int32_t errnum, int32_t line, const char *module)
{
    zq_outFlushAll();
    fprintf(stderr, "\nRuntime error %d (%s)", (int)errnum, zq_errText(errnum));
    if (line > 0)
        fprintf(stderr, " in line %d", (int)line);
    if (module && *module)
        fprintf(stderr, " of %s", module);
    if (err.funcName && *err.funcName)
        fprintf(stderr, ", procedure %s", err.funcName);
    fputc('\n', stderr);
    fflush(stderr);
    exit(exitStatus(errnum));
}

void *zq_errDispatch(int32_t errnum, int32_t line, const char *module, void *frameKey,
                     void *resume, void *resumeNext)
{
    err.num = errnum;
    err.line = line;
    err.module = module;
    err.resume = resume;
    err.resumeNext = resumeNext;
    if (err.handler && err.handlerFrame == (uintptr_t)frameKey)
        return err.handler;
    zq_errFatal(errnum, line, module);
    return NULL;
}

void *zq_ErrorThrowAt(int32_t line, const char *module, const void *resume,
                      const void *resumeNext)
{
    uintptr_t frame = FRAME_OF(4);
    int32_t num = err.num ? err.num : ZQ_ERR_ILLEGAL_CALL;
    return zq_errDispatch(num, line, module, (void *)frame, (void *)resume, (void *)resumeNext);
}

void *zq_ErrorThrowEx(int32_t errnum, int32_t line, const char *module, const void *resume,
                      const void *resumeNext)
{
    uintptr_t frame = FRAME_OF(5);
    return zq_errDispatch(errnum, line, module, (void *)frame, (void *)resume,
                          (void *)resumeNext);
}

/* Installs a handler for the calling frame, or restores one that a
   procedure saved. The result restores the handler in force before: a
   record of it and its frame, which only this procedure reads. Records are
   kept on a stack; restoring one drops those saved after it (their frames
   have ended). Past MAX_SAVED records the bare handler address is handed
   back, which restores the handler for the restoring frame only. */
#define MAX_SAVED 4096

static int isSavedRecord(const void *p, SavedHandler **found)
{
    for (SavedHandler *s = err.saved; s; s = s->below)
        if ((const void *)s == p) {
            *found = s;
            return 1;
        }
    return 0;
}

void *zq_ErrorSetHandler(void *handler)
{
    uintptr_t frame = FRAME_OF(1);
    SavedHandler *s;
    if (handler && isSavedRecord(handler, &s)) {
        while (err.saved != s) {
            SavedHandler *above = err.saved;
            err.saved = above->below;
            free(above);
        }
        err.saved = s->below;
        err.savedCount = 0;
        for (SavedHandler *t = err.saved; t; t = t->below)
            err.savedCount++;
        err.handler = s->handler;
        err.handlerFrame = s->frame;
        free(s);
        return NULL;
    }
    void *prev = err.handler;
    if (prev && !(prev == handler && err.handlerFrame == frame)) {
        if (err.savedCount < MAX_SAVED) {
            s = zq_alloc(sizeof *s);
            s->handler = err.handler;
            s->frame = err.handlerFrame;
            s->below = err.saved;
            err.saved = s;
            err.savedCount++;
            prev = s;
        }
    } else {
        prev = NULL;
    }
    err.handler = handler;
    err.handlerFrame = handler ? frame : 0;
    return prev;
}

int32_t zq_ErrorGetNum(void)
{
    return err.num;
}

int32_t zq_ErrorSetNum(int32_t errnum)
{
    err.num = errnum;
    return errnum;
}

static void *resumeTo(void *target)
{
    if (!target)
        zq_errFatal(ZQ_ERR_ILLEGAL_RESUME, err.line, err.module);
    err.num = 0;
    return target;
}

void *zq_ErrorResume(void)
{
    return resumeTo(err.resume);
}

void *zq_ErrorResumeNext(void)
{
    return resumeTo(err.resumeNext);
}

int32_t zq_ErrorGetLineNum(void)
{
    return err.line;
}

char *zq_ErrorGetFuncName(void)
{
    return (char *)err.funcName;
}

char *zq_ErrorGetModName(void)
{
    return (char *)err.modName;
}

char *zq_ErrorSetModName(const char *name)
{
    const char *prev = err.modName;
    err.modName = name;
    return (char *)prev;
}

char *zq_ErrorSetFuncName(const char *name)
{
    const char *prev = err.funcName;
    err.funcName = name;
    return (char *)prev;
}

/* ---- checks that generated code jumps through ---- */

/* The null result of a passed check; a failed one goes to the handler of
   the calling frame or ends the program. */
void *zq_ArrayBoundChk(intptr_t index, intptr_t lbound, intptr_t ubound, int32_t line,
                       const char *module)
{
    uintptr_t frame = FRAME_OF(5);
    if (index >= lbound && index <= ubound)
        return NULL;
    return zq_errDispatch(ZQ_ERR_OUT_OF_BOUNDS, line, module, (void *)frame, NULL, NULL);
}

void *zq_ArraySngBoundChk(uintptr_t index, uintptr_t ubound, int32_t line, const char *module)
{
    uintptr_t frame = FRAME_OF(4);
    if (index <= ubound)
        return NULL;
    return zq_errDispatch(ZQ_ERR_OUT_OF_BOUNDS, line, module, (void *)frame, NULL, NULL);
}

void *zq_NullPtrChk(const void *ptr, int32_t line, const char *module)
{
    uintptr_t frame = FRAME_OF(3);
    if (ptr)
        return NULL;
    return zq_errDispatch(ZQ_ERR_NULL_POINTER, line, module, (void *)frame, NULL, NULL);
}

/* ---- signals ---- */

static void onSignal(int sig)
{
    int32_t num = sig == SIGINT    ? ZQ_ERR_SIG_INTERRUPT
                  : sig == SIGILL  ? ZQ_ERR_SIG_ILLEGAL
                  : sig == SIGFPE  ? ZQ_ERR_SIG_FPE
                  : sig == SIGSEGV ? ZQ_ERR_SIG_SEGV
                  : sig == SIGTERM ? ZQ_ERR_SIG_TERM
                  : sig == SIGABRT ? ZQ_ERR_SIG_ABORT
                                   : ZQ_ERR_SIG_QUIT;
    char msg[160];
    int n = snprintf(msg, sizeof msg, "\nRuntime error %d (%s)", (int)num, zq_errText(num));
    if (err.line > 0 && n > 0 && n < (int)sizeof msg)
        n += snprintf(msg + n, sizeof msg - (size_t)n, " after line %d", (int)err.line);
    if (n > (int)sizeof msg - 2)
        n = (int)sizeof msg - 2;
    msg[n++] = '\n';
    fflush(stdout);
    ssize_t w = write(2, msg, (size_t)n);
    (void)w;
    _exit(exitStatus(num));
}

void zq_InitSignals(void)
{
    static const int sigs[] = {SIGSEGV, SIGFPE, SIGILL, SIGINT, SIGTERM, SIGABRT, SIGQUIT};
    for (size_t i = 0; i < sizeof sigs / sizeof sigs[0]; i++)
        signal(sigs[i], onSignal);
}

/* ---- assertions ---- */

static void assertMessage(const char *file, long line, const char *func, const char *text)
{
    zq_outFlushAll();
    fprintf(stderr, "%s(%ld): assertion failed at %s: %s\n", file ? file : "", line,
            func ? func : "", text ? text : "");
    fflush(stderr);
}

static void assertMessageW(const char *file, long line, const char *func, const zq_wchar *text)
{
    size_t n;
    char *p = zq_wtoNarrow(text ? text : (const zq_wchar *)L"", zq_wlen(text), &n);
    assertMessage(file, line, func, p);
    free(p);
}

void zq_Assert(const char *file, intptr_t line, const char *func, const char *text)
{
    assertMessage(file, (long)line, func, text);
    exit(1);
}

void zq_AssertW(const char *file, int32_t line, const char *func, const zq_wchar *text)
{
    assertMessageW(file, line, func, text);
    exit(1);
}

void zq_AssertWarn(const char *file, int32_t line, const char *func, const char *text)
{
    assertMessage(file, line, func, text);
}

void zq_AssertWarnW(const char *file, int32_t line, const char *func, const zq_wchar *text)
{
    assertMessageW(file, line, func, text);
}
