/* Runtime errors: the error number, ON ERROR handlers, RESUME and RESUME
   NEXT, the error location (ERL, the module and procedure names), the fatal
   message, signals and assertions.

   A handler belongs to the procedure activation that installed it: each
   procedure that installs a handler or raises an error passes the address
   of a marker variable in its own frame. The handlers form a stack of
   entries, one per frame; an error is sent to the innermost entry's
   handler only when it is raised by that entry's frame. Any other frame,
   deeper or one whose entry has gone, gets the fatal message instead of a
   jump onto a stack frame that is not the handler's. A procedure leaving
   hands back what its first ON ERROR returned, with a null frame, which
   drops the entries above that state.

   The bound and null-pointer checks pass no marker: there the raising
   frame is the caller of the check, and the innermost entry is taken when
   its marker lies inside the caller's frame: between the stack pointer at
   the call and the caller's canonical frame address, which its frame
   pointer gives (generated code keeps one; it carries no unwind tables to
   find the frame otherwise). */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE /* the register names of a signal context */
#endif
#include <signal.h>
#include <stdio.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "zq-rt.h"

/* One frame's handler; the bottom entry stands for no handler at all. */
typedef struct HandlerEntry {
    void *handler;
    const void *frame;
    struct HandlerEntry *below;
} HandlerEntry;

typedef struct ErrorState {
    int32_t num;
    int32_t line;
    const char *module;   /* where the last error was raised */
    const char *modName;  /* set by the module's code (ERMN) */
    const char *funcName; /* set by the procedure's code (ERFN) */
    uintptr_t funcLow;    /* the stack pointer of the procedure that set it */
    uintptr_t funcFrame;  /* its frame pointer (0: not known) */
    uintptr_t funcEntry;  /* where its code begins (0: not known) */
    void *resume, *resumeNext;
    HandlerEntry base;
    HandlerEntry *top;    /* null: only the base */
    unsigned lossMark;    /* the error is data lost at CLOSE or RESET (0: not) */
} ErrorState;

static ZQ_TLS ErrorState err;

void zq_errThreadEnd(void)
{
    while (err.top) {
        HandlerEntry *e = err.top;
        err.top = e->below == &err.base ? NULL : e->below;
        free(e);
    }
}

static HandlerEntry *topEntry(void)
{
    return err.top ? err.top : &err.base;
}

/* Entries of frames below the given stack address belong to procedures
   that have ended (the stack grows down, callers' frames lie above): one
   whose restore never ran cannot be jumped to any more. */
static void dropEnded(uintptr_t live)
{
    while (err.top && (uintptr_t)err.top->frame < live) {
        HandlerEntry *e = err.top;
        err.top = e->below == &err.base ? NULL : e->below;
        free(e);
    }
}

/* ---- the frame of a check's caller ---- */

/* Reading the caller's frame pointer is safe here: each check keeps a
   frame pointer of its own (the library is built with them), and the value
   is only compared, never followed. */
#pragma GCC diagnostic ignored "-Wframe-address"

/* The extent of the check's caller's frame: from the stack pointer at the
   call (the check's own CFA) up to the caller's CFA. Used directly in each
   check, whose own frame is the one looked through. */
#define CALLER_FRAME(lowVar, highVar)                                                   \
    do {                                                                               \
        lowVar = (uintptr_t)__builtin_dwarf_cfa();                                     \
        uintptr_t fp_ = (uintptr_t)__builtin_frame_address(1) + 2 * sizeof(void *);     \
        highVar = fp_ > lowVar && fp_ - lowVar < ((uintptr_t)1 << 20) ? fp_ : 0;      \
    } while (0)

/* The texts of the error numbers. */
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
    err.lossMark = 0;
    return errnum;
}

int32_t zq_errSetLoss(unsigned mark)
{
    err.num = ZQ_ERR_FILE_IO;
    err.lossMark = mark;
    return ZQ_ERR_FILE_IO;
}

/* The program learns of the current error: lost data it names is not
   reported again at the end. */
static void errorTold(void)
{
    if (err.lossMark)
        zq_filesLossTold(err.lossMark);
    err.lossMark = 0;
}

static int exitStatus(int32_t errnum)
{
    return errnum > 0 && errnum < 256 ? errnum : 1;
}

/* The fatal message: "Runtime error N (text) in line L of M, procedure P",
   the module alone when the line is not known ("... in M"). */
static void writeFatal(int32_t errnum, const char *text, const char *lineWord, int32_t line,
                       const char *module, const char *func)
{
    fprintf(stderr, "\nRuntime error %d (%s)", (int)errnum, text);
    if (line > 0)
        fprintf(stderr, " %s line %d", lineWord, (int)line);
    if (module && *module)
        fprintf(stderr, line > 0 ? " of %s" : " in %s", module);
    if (func && *func)
        fprintf(stderr, ", procedure %s", func);
    fputc('\n', stderr);
}

void zq_errFatal(int32_t errnum, int32_t line, const char *module)
{
    zq_outFlushAll();
    writeFatal(errnum, zq_errText(errnum), "in", line, module, err.funcName);
    fflush(stderr);
    zq_runtime.exitCode = exitStatus(errnum);
    exit(exitStatus(errnum));
}

/* Records the error; the handler of the innermost entry when the raising
   frame is that entry's, else the fatal message. */
static void *dispatch(int32_t errnum, int32_t line, const char *module, int sameFrame,
                      void *resume, void *resumeNext)
{
    err.num = errnum;
    err.lossMark = 0;
    err.line = line;
    err.module = module;
    err.resume = resume;
    err.resumeNext = resumeNext;
    HandlerEntry *top = topEntry();
    if (top->handler && sameFrame)
        return top->handler;
    zq_errFatal(errnum, line, module);
    return NULL;
}

void *zq_errDispatch(int32_t errnum, int32_t line, const char *module, void *frameKey,
                     void *resume, void *resumeNext)
{
    if (frameKey)
        dropEnded((uintptr_t)frameKey);
    HandlerEntry *top = topEntry();
    return dispatch(errnum, line, module, frameKey && top->frame == frameKey, resume,
                    resumeNext);
}

void *zq_ErrorThrowAt(int32_t line, const char *module, const void *resume,
                      const void *resumeNext, const void *frame)
{
    int32_t num = err.num ? err.num : ZQ_ERR_ILLEGAL_CALL;
    errorTold();
    return zq_errDispatch(num, line, module, (void *)frame, (void *)resume, (void *)resumeNext);
}

void *zq_ErrorThrowEx(int32_t errnum, int32_t line, const char *module, const void *resume,
                      const void *resumeNext, const void *frame)
{
    return zq_errDispatch(errnum, line, module, (void *)frame, (void *)resume,
                          (void *)resumeNext);
}

static int isEntry(const void *p, HandlerEntry **found)
{
    for (HandlerEntry *e = topEntry(); e; e = e->below)
        if ((const void *)e == p) {
            *found = e;
            return 1;
        }
    return 0;
}

/* ON ERROR GOTO handler in the frame of marker: that frame's entry gets
   the handler (a new entry when the innermost one is another frame's).
   The result is the state below the frame's entry; handed back with a null
   frame it drops the entries above it. Anything else handed back with a
   null frame (a procedure whose saving ON ERROR never ran) drops the
   entries of the frame the call comes from and of frames below it. An
   entry whose frame lies below a frame that installs a handler or raises
   an error has ended and is dropped too. */
void *zq_ErrorSetHandler(void *handler, const void *frame)
{
    HandlerEntry *top = topEntry(), *e;
    if (!frame) {
        if (handler && isEntry(handler, &e)) {
            while (topEntry() != e) {
                HandlerEntry *above = err.top;
                err.top = above->below == &err.base ? NULL : above->below;
                free(above);
            }
        } else {
            /* The procedure's saving ON ERROR never ran, yet another may
               have: what lies in its frame or below goes. */
            uintptr_t low, high;
            CALLER_FRAME(low, high);
            if (high)
                dropEnded(high);
        }
        return NULL;
    }
    dropEnded((uintptr_t)frame);
    top = topEntry();
    if (top != &err.base && top->frame == frame) {
        top->handler = handler;
        return top->below;
    }
    e = zq_alloc(sizeof *e);
    e->handler = handler;
    e->frame = frame;
    e->below = top;
    err.top = e;
    return top;
}

int32_t zq_ErrorGetNum(void)
{
    errorTold();
    return err.num;
}

int32_t zq_ErrorSetNum(int32_t errnum)
{
    return zq_errSet(errnum);
}

/* RESUME [NEXT] at line of module: the recorded address, which serves
   once; without one (no error to resume, or the raising statement was
   compiled without RESUME support) the RESUME itself fails. */
static void *resumeTo(void *target, int32_t line, const char *module)
{
    if (!target)
        zq_errFatal(ZQ_ERR_ILLEGAL_RESUME, line, module);
    zq_errSet(0);
    err.resume = err.resumeNext = NULL;
    return target;
}

void *zq_ErrorResume(int32_t line, const char *module)
{
    return resumeTo(err.resume, line, module);
}

void *zq_ErrorResumeNext(int32_t line, const char *module)
{
    return resumeTo(err.resumeNext, line, module);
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

/* The target of the direct call (call rel32) that ends just before ret on
   x86 and x86-64; 0 when the bytes there are no such call. */
static uintptr_t callTarget(uintptr_t ret)
{
#if defined(__i386__) || defined(__x86_64__)
    const unsigned char *p = (const unsigned char *)ret - 5;
    if (p[0] != 0xE8)
        return 0;
    int32_t rel;
    memcpy(&rel, p + 1, sizeof rel);
    return ret + (uintptr_t)(intptr_t)rel;
#else
    (void)ret;
    return 0;
#endif
}

/* How far past its beginning an address of a procedure's own code may lie
   for the call target found to count as that beginning. */
#define PROC_REACH ((uintptr_t)1 << 20)

/* Where the procedure with the frame pointer frame begins, when its caller
   reached it by a direct call: the call before its return address names
   it, and inside, an address of its code, lies a little past it. 0 when
   that cannot be told. */
static uintptr_t procEntry(uintptr_t frame, uintptr_t inside)
{
    if (!frame)
        return 0;
    uintptr_t entry = callTarget(((const uintptr_t *)frame)[1]);
    return entry && entry <= inside && inside - entry < PROC_REACH ? entry : 0;
}

/* A frame pointer at most this far above a stack pointer is taken to be of
   the same stack. */
#define FRAME_REACH ((uintptr_t)1 << 30)

/* A procedure names itself at its start and hands the name of its caller
   back at its end. Where it runs is kept beside the name (its stack
   pointer, its frame pointer and where its code begins), so that a stack
   overflow is blamed on it only when it is surely its own (onSignal). At
   the end the caller runs again, whose frame pointer this procedure's
   frame holds; its stack pointer is taken to be just above that frame. */
char *zq_ErrorSetFuncName(const char *name)
{
    const char *prev = err.funcName;
    uintptr_t low = (uintptr_t)__builtin_dwarf_cfa();
    uintptr_t frame = (uintptr_t)__builtin_frame_address(1);
    uintptr_t inside = (uintptr_t)__builtin_return_address(0);
    if (frame <= low || frame - low >= FRAME_REACH)
        frame = 0;
    if (frame && low == err.funcLow) {
        const uintptr_t *f = (const uintptr_t *)frame;
        low = frame + 2 * sizeof(void *);
        inside = f[1];
        frame = f[0] > frame && f[0] - frame < FRAME_REACH ? f[0] : 0;
    }
    err.funcName = name;
    err.funcLow = low;
    err.funcFrame = frame;
    err.funcEntry = procEntry(frame, inside);
    return (char *)prev;
}

/* ---- checks that generated code jumps through ---- */

/* A failed check: the handler when the innermost entry's marker lies in
   the frame of the check's caller. */
static void *checkFailed(int32_t errnum, int32_t line, const char *module, uintptr_t low,
                         uintptr_t high)
{
    dropEnded(low);
    uintptr_t marker = (uintptr_t)topEntry()->frame;
    int same = marker > low && (high == 0 || marker < high);
    return dispatch(errnum, line, module, same, NULL, NULL);
}

/* The null result of a passed check; a failed one goes to the handler of
   the calling frame or ends the program. */
void *zq_ArrayBoundChk(intptr_t index, intptr_t lbound, intptr_t ubound, int32_t line,
                       const char *module)
{
    if (index >= lbound && index <= ubound)
        return NULL;
    uintptr_t low, high;
    CALLER_FRAME(low, high);
    return checkFailed(ZQ_ERR_OUT_OF_BOUNDS, line, module, low, high);
}

void *zq_ArraySngBoundChk(uintptr_t index, uintptr_t ubound, int32_t line, const char *module)
{
    if (index <= ubound)
        return NULL;
    uintptr_t low, high;
    CALLER_FRAME(low, high);
    return checkFailed(ZQ_ERR_OUT_OF_BOUNDS, line, module, low, high);
}

void *zq_NullPtrChk(const void *ptr, int32_t line, const char *module)
{
    if (ptr)
        return NULL;
    uintptr_t low, high;
    CALLER_FRAME(low, high);
    return checkFailed(ZQ_ERR_NULL_POINTER, line, module, low, high);
}

/* ---- signals ---- */

/* The fatal signals run their handler on a stack of its own, one per
   thread, so that a stack overflow still gets its message. */
#define ALT_STACK_SIZE (64 * 1024)

static int signalsOn;
static ZQ_TLS void *altStack;

static void altStackStart(void)
{
    if (altStack)
        return;
    stack_t ss;
    memset(&ss, 0, sizeof ss);
    ss.ss_size = ALT_STACK_SIZE + MINSIGSTKSZ;
    ss.ss_sp = malloc(ss.ss_size);
    if (ss.ss_sp && sigaltstack(&ss, NULL) == 0)
        altStack = ss.ss_sp;
    else
        free(ss.ss_sp);
}

void zq_sigThreadStart(void)
{
    if (signalsOn)
        altStackStart();
}

void zq_sigThreadEnd(void)
{
    if (!altStack)
        return;
    stack_t ss;
    memset(&ss, 0, sizeof ss);
    ss.ss_flags = SS_DISABLE;
    sigaltstack(&ss, NULL);
    free(altStack);
    altStack = NULL;
}

/* The stack pointer (or, with frame, the frame pointer) of the interrupted
   code, 0 when not known. */
static uintptr_t interruptedReg(const void *context, int frame)
{
    const ucontext_t *uc = context;
#if defined(__x86_64__)
    return (uintptr_t)uc->uc_mcontext.gregs[frame ? REG_RBP : REG_RSP];
#elif defined(__i386__)
    return (uintptr_t)uc->uc_mcontext.gregs[frame ? REG_EBP : REG_ESP];
#else
    (void)uc;
    (void)frame;
    return 0;
#endif
}

static uintptr_t pageSize;

/* Whether len bytes at addr may be read: every page of them is mapped. */
static int readable(uintptr_t addr, size_t len)
{
    if (!pageSize || addr + len < addr)
        return 0;
    uintptr_t first = addr & ~(pageSize - 1), last = (addr + len - 1) & ~(pageSize - 1);
    unsigned char vec[2];
    if (last - first > pageSize)
        return 0;
    return mincore((void *)first, (size_t)(last - first + pageSize), vec) == 0;
}

/* How many frames below a procedure's own the walk of onSignal looks. */
#define FRAME_WALK 8

/* Whether a stack overflow happened in the procedure that named itself
   last: in its own code (the interrupted frame pointer is its own, as in
   a C library routine it called that keeps it), or in a frame it made
   calling itself directly, the one just below its own, which has not
   named itself yet; routines called before a procedure names itself (the
   runtime's, at its start) may lie below that one. A frame of any other
   procedure below its own is not surely its own: a procedure runs out of
   stack before it can name itself, and the runtime and C library routines
   may keep no frame pointer. */
static int overflowIsNamedProc(uintptr_t sp, uintptr_t fp)
{
    uintptr_t own = err.funcFrame;
    if (!own || !fp)
        return 0;
    for (int depth = 0; depth < FRAME_WALK; depth++) {
        if (fp == own)
            return depth == 0;
        if (fp < sp || fp > own || own - fp >= FRAME_REACH || fp % sizeof(uintptr_t) != 0 ||
            !readable(fp, 2 * sizeof(uintptr_t)))
            return 0;
        const uintptr_t *f = (const uintptr_t *)fp;
        if (f[0] == own)
            return err.funcEntry && f[1] > 5 && readable(f[1] - 5, 5) &&
                   callTarget(f[1]) == err.funcEntry;
        if (f[0] <= fp)
            return 0;
        sp = fp;
        fp = f[0];
    }
    return 0;
}

/* A fault close to the stack pointer of the interrupted code is the stack
   running into its guard page (a frame of up to 1 MB may be touched at any
   depth, a push just below the pointer). */
static int isStackOverflow(const siginfo_t *si, uintptr_t sp)
{
    uintptr_t addr = (uintptr_t)si->si_addr;
    return sp && addr + 65536 >= sp && addr < sp + ((uintptr_t)1 << 20);
}

static void onSignal(int sig, siginfo_t *si, void *context)
{
    static volatile sig_atomic_t busy;
    int32_t num = sig == SIGINT    ? ZQ_ERR_SIG_INTERRUPT
                  : sig == SIGILL  ? ZQ_ERR_SIG_ILLEGAL
                  : sig == SIGFPE  ? ZQ_ERR_SIG_FPE
                  : sig == SIGSEGV ? ZQ_ERR_SIG_SEGV
                  : sig == SIGTERM ? ZQ_ERR_SIG_TERM
                  : sig == SIGABRT ? ZQ_ERR_SIG_ABORT
                                   : ZQ_ERR_SIG_QUIT;
    /* A second signal while the first is reported (another thread's, or
       one the flushing raised) ends the program at once. */
    if (busy)
        _exit(exitStatus(num));
    busy = 1;
    uintptr_t sp = interruptedReg(context, 0);
    int overflow = sig == SIGSEGV && isStackOverflow(si, sp);
    const char *text = overflow ? "stack overflow" : zq_errText(num);
    /* What the program wrote still reaches its files and its output; a
       lock held by the interrupted code cannot keep the program alive. */
    alarm(5);
    int32_t line = err.line;
    const char *module = err.modName, *func = err.funcName;
    if (overflow && !overflowIsNamedProc(sp, interruptedReg(context, 1)))
        func = NULL;
    zq_outFlushAll();
    zq_filesShutdown();
    writeFatal(num, text, "after", line, module, func);
    fflush(stderr);
    _exit(exitStatus(num));
}

void zq_InitSignals(void)
{
    static const int sigs[] = {SIGSEGV, SIGFPE, SIGILL, SIGINT, SIGTERM, SIGABRT, SIGQUIT};
    signalsOn = 1;
    pageSize = (uintptr_t)sysconf(_SC_PAGESIZE);
    altStackStart();
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = onSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < sizeof sigs / sizeof sigs[0]; i++)
        sigaction(sigs[i], &sa, NULL);
}

/* A caught signal returns to its default action in a program started
   from this one, where being ignored would be inherited. */
static void onWriteSignal(int sig)
{
    (void)sig;
}

void zq_sigStartup(void)
{
    static const int sigs[] = {SIGPIPE, SIGXFSZ};
    struct sigaction sa, old;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = onWriteSignal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    /* A program that loads a library of ours keeps its own choice. */
    for (size_t i = 0; i < sizeof sigs / sizeof sigs[0]; i++)
        if (sigaction(sigs[i], NULL, &old) == 0 && old.sa_handler == SIG_DFL &&
            !(old.sa_flags & SA_SIGINFO))
            sigaction(sigs[i], &sa, NULL);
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
