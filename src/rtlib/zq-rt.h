/* The runtime library's own declarations: the state every part of the
   runtime shares, the records generated code hands over and the helpers
   the areas use among themselves. The procedures generated code calls are
   declared in zq-rt-procs.h. */
#ifndef ZQ_RT_H
#define ZQ_RT_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "zq-numtext.h"
#include "zq-rt-procs.h"

/* Per-thread state in the multithreaded library. */
#ifdef ZQ_MT
#define ZQ_TLS _Thread_local
#else
#define ZQ_TLS
#endif

#ifdef ZQ_MT
#include <pthread.h>

/* Holds a mutex until the end of the block it is declared in. */
static inline pthread_mutex_t *zq_lockHold(pthread_mutex_t *m)
{
    pthread_mutex_lock(m);
    return m;
}

static inline void zq_lockRelease(pthread_mutex_t **m)
{
    pthread_mutex_unlock(*m);
}

#define ZQ_LOCK_GUARD(name, mutex)                                                           \
    pthread_mutex_t *name __attribute__((cleanup(zq_lockRelease), unused)) = zq_lockHold(mutex)
#endif

/* The top bit of a descriptor's length marks a temporary: bit 31 on x86,
   bit 63 on x86_64, so that the rest holds every length a string can have
   there. */
#define ZQ_TEMP_BIT INTPTR_MIN
#define ZQ_LEN_MASK INTPTR_MAX
#define ZQ_STRLEN(s) ((s)->len & ZQ_LEN_MASK)
/* The longest text of a string (its NUL must fit in the size too). */
#define ZQ_STR_MAX ((size_t)INTPTR_MAX - 1)

/* Runtime error numbers; 0 is no error. */
enum {
    ZQ_ERR_NONE = 0,
    ZQ_ERR_ILLEGAL_CALL = 1,
    ZQ_ERR_FILE_NOT_FOUND = 2,
    ZQ_ERR_FILE_IO = 3,
    ZQ_ERR_OUT_OF_MEMORY = 4,
    ZQ_ERR_ILLEGAL_RESUME = 5,
    ZQ_ERR_OUT_OF_BOUNDS = 6,
    ZQ_ERR_NULL_POINTER = 7,
    ZQ_ERR_NO_PRIVILEGES = 8,
    ZQ_ERR_SIG_INTERRUPT = 9,
    ZQ_ERR_SIG_ILLEGAL = 10,
    ZQ_ERR_SIG_FPE = 11,
    ZQ_ERR_SIG_SEGV = 12,
    ZQ_ERR_SIG_TERM = 13,
    ZQ_ERR_SIG_ABORT = 14,
    ZQ_ERR_SIG_QUIT = 15,
    ZQ_ERR_RETURN_WITHOUT_GOSUB = 16,
    ZQ_ERR_END_OF_FILE = 17,
    ZQ_ERR_BAD_FILE_NUMBER = 18,
    ZQ_ERR_BAD_RECORD_LENGTH = 19,
    ZQ_ERR_COUNT
};

/* What the program was started with. */
typedef struct ZqRuntime {
    int argc;
    char **argv;
    int dialect;    /* 0 zq, 1 deprecated, 2 zqlite, 3 qb */
    int initDone;   /* zq_Init has run */
    int coreReady;  /* the early start-up has run */
    int exitCode;   /* the status the program is ending with */
    int outLost;    /* a write to standard output failed and was reported */
} ZqRuntime;

extern ZqRuntime zq_runtime;

/* Whether the program is of the qb dialect, where a fixed-length string is
   always all of its characters: blanks pad what is stored into it, and a
   NUL inside it is a character like any other. Elsewhere its text ends at
   the first NUL and the rest is zero-filled. */
int zq_fixedIsWhole(void);

/* Early start-up and late end, run by the start object's constructor and
   destructor around everything else in the program. */
void zq_rtStartup(void);
void zq_rtShutdown(void);
/* SIGPIPE and SIGXFSZ no longer end the program: the write fails. */
void zq_sigStartup(void);
/* A thread of the program's own: the fatal signals' stack for it. */
void zq_sigThreadStart(void);
void zq_sigThreadEnd(void);
/* A write to standard output failed: the fatal message (once). */
void zq_outFailed(void);

/* ---- strings ---- */

/* A narrow operand as generated code passes it: a descriptor (length -1),
   a NUL-terminated text (0) or a buffer of n bytes, NUL included. */
typedef struct ZqText {
    const char *p;
    size_t n;
    ZQSTRING *temp; /* a temporary to release once the text is used */
} ZqText;

ZqText zq_textOf(const void *s, intptr_t len);
/* The text of a descriptor argument (which may be null). */
ZqText zq_textOfDesc(const ZQSTRING *s);
void zq_textDone(ZqText *t);

/* A new pool temporary holding a copy of n bytes (p may be null: blanks
   are not written, the text is left for the caller to fill). */
ZQSTRING *zq_tempNew(const char *p, size_t n);
/* A pool temporary that takes over a malloc'd buffer of n bytes plus NUL. */
ZQSTRING *zq_tempTake(char *data, size_t n, size_t size);
/* The empty temporary. */
ZQSTRING *zq_tempEmpty(void);
/* Releases a descriptor if it is marked temporary. */
void zq_strReleaseTemp(const ZQSTRING *s);
/* Whether s is a descriptor of the temporary pool. */
int zq_tempIsPooled(const ZQSTRING *s);
/* Makes room for n bytes plus NUL in a descriptor, keeping its text. */
int zq_strReserve(ZQSTRING *s, size_t n, int grow);
/* Writes text into a destination as generated code passes it. */
void zq_strStore(void *dst, intptr_t dstLen, int32_t fixedFlag, const char *p, size_t n);
/* Writes text into a string that a procedure hands back through a by
   reference parameter. A temporary there (the empty string the compiler
   passes for an omitted argument) has nowhere to keep it: it is released. */
void zq_strStoreOut(ZQSTRING *dst, const char *p, size_t n);
/* The writable room of a descriptor (a view's buffer size, else its text). */
size_t zq_strRoom(const ZQSTRING *s);
int zq_strIsView(const ZQSTRING *s);
/* The end of a thread (in the multithreaded library): each area with
   per-thread state frees what the thread left. */
void zq_threadCleanup(void);
void zq_strThreadEnd(void);
void zq_printThreadEnd(void);
void zq_inputThreadEnd(void);
void zq_errThreadEnd(void);
/* Counts of pool slots in use, for the tests. */
intptr_t zq_tempInUse(void);

/* malloc that ends the program with the out-of-memory error. */
void *zq_alloc(size_t n);
void *zq_realloc(void *p, size_t n);
/* count items of size bytes and extra bytes more, or the out-of-memory
   error when no block can be that large. */
size_t zq_allocBytes(size_t count, size_t size, size_t extra);
/* The length of two texts joined, or the out-of-memory error when no
   string can be that long. */
size_t zq_strJoinLen(size_t a, size_t b);

/* ---- wide strings ---- */
size_t zq_wlen(const zq_wchar *s);
zq_wchar *zq_wnew(size_t chars);
zq_wchar *zq_wfromBytes(const char *p, size_t n);
/* Narrow text (UTF-8 where it is valid, else bytes) to wide characters. */
zq_wchar *zq_wfromNarrow(const char *p, size_t n);
/* Wide characters to UTF-8 text in a new malloc'd buffer; *outLen its length. */
char *zq_wtoNarrow(const zq_wchar *s, size_t n, size_t *outLen);
/* UTF-8 encoding of one character into out (4 bytes); its length. */
int zq_utf8Encode(uint32_t c, char *out);

/* ---- errors ---- */
/* Sets the error number and returns it (the result of a failing call). */
int32_t zq_errSet(int32_t errnum);
/* Error 3 for files whose data was lost at CLOSE or RESET; mark names them
   to zq_filesLossTold, which the error code calls once the program has
   learnt of the error (it read ERR, or a handler or the fatal message got
   it). */
int32_t zq_errSetLoss(unsigned mark);
/* An error found by a check that generated code jumps through: the handler
   when the calling frame installed one, else the fatal message. */
void *zq_errDispatch(int32_t errnum, int32_t line, const char *module, void *frameKey,
                     void *resume, void *resumeNext);
/* The fatal message and the end of the program. */
void zq_errFatal(int32_t errnum, int32_t line, const char *module);
const char *zq_errText(int32_t errnum);

/* ---- output ---- */
/* Output to file number fnum (0 the console, -1 the printer): raw text. */
int zq_outWrite(int32_t fnum, const char *p, size_t n);
/* The column (0-based) where the next character of fnum goes. */
int zq_outColumn(int32_t fnum);
int zq_outWidth(int32_t fnum);
void zq_outFlushAll(void);
void zq_conTrack(const char *p, size_t n);
void zq_conTrackColumn(int *col, const char *p, size_t n);

/* One PRINT, WRITE or PRINT USING item under the console's lock; the
   thread keeps the console until an item ends the statement's line. */
#ifdef ZQ_MT
int zq_printBegin(int lineEnds);
void zq_printDone(int *lineEnds);
#define PRINT_GUARD(lineEnds)                                                                \
    int zqPrintGuard_ __attribute__((cleanup(zq_printDone), unused)) = zq_printBegin(lineEnds)
#else
#define PRINT_GUARD(lineEnds) ((void)0)
#endif

/* ---- files ---- */
/* A name the system is given (a file, a command, an environment variable,
   a library or a symbol) as a new NUL-terminated text; null when the text
   holds a NUL, which no such name can. */
char *zq_pathText(const ZQSTRING *s);
int zq_filesShutdown(void);
void zq_filesLossTold(unsigned mark);
int zq_fileIsOpen(int32_t fnum);
int zq_fileWriteText(int32_t fnum, const char *p, size_t n);
int *zq_fileColumn(int32_t fnum);
int zq_fileWidth(int32_t fnum);
int zq_fileSetWidth(int32_t fnum, int width);
/* Reads one byte of text from a file (or the console for 0); -1 at the end. */
int zq_fileReadChar(int32_t fnum);
void zq_fileUnreadChar(int32_t fnum, int c);

/* ---- console ---- */
int zq_conIsTerminal(void);
int zq_conWidth(void);
int *zq_conColumn(void);
void zq_conShutdown(void);
/* The text columns and rows of the screen (WIDTH's values). */
void zq_conSetSize(int width, int height);

/* While the graphics library has a screen open, console output, CLS,
   COLOR, the page statements and the keys go through it. The text
   cursor stays the console's: column 0-based, row 1-based, and the rows
   of VIEW PRINT (0 when unset). inkey and getkey return null and -1 to
   leave the key to the terminal. */
typedef struct ZqGfxHooks {
    void (*write)(const char *p, size_t n, int *col, int *row, int top, int bottom);
    void (*cls)(int32_t mode, int top, int bottom);
    int32_t (*color)(int32_t fg, int32_t bg, int32_t omitted);
    ZQSTRING *(*inkey)(void);
    int32_t (*getkey)(void);
    int32_t (*pageSet)(int32_t active, int32_t visible);
    int32_t (*pageCopy)(int32_t src, int32_t dst);
} ZqGfxHooks;
extern const ZqGfxHooks *zq_gfxHooks;

/* ---- text to number ---- */
double zq_valText(const char *p, size_t n);
int64_t zq_valIntText(const char *p, size_t n);
uint64_t zq_valUIntText(const char *p, size_t n);
/* The integer of INPUT and READ: a fraction rounds to the nearest. */
uint64_t zq_valIntRounded(const char *p, size_t n);

#endif
