/* The file table: OPEN of files (INPUT, OUTPUT, APPEND, BINARY, RANDOM; with
   the encodings ascii, utf-8, utf-16 and utf-32 for text) and of the
   devices CONS, ERR, SCRN, PIPE and LPT; CLOSE; PRINT and WRITE text; PUT and
   GET of data, strings and whole arrays; SEEK, LOC, LOF, EOF, FREEFILE,
   LOCK, KILL, NAME and RESET. Positions count from 1: bytes in BINARY and
   text files, records in RANDOM ones. Every failure sets the runtime error
   number and returns it. */
#if defined(ZQ_MT) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE /* the recursive mutex initialiser */
#endif
#include <errno.h>
#include <signal.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "zq-rt.h"

#ifdef ZQ_MT
#include <pthread.h>

/* Threads share the table: every entry point holds its lock until it
   returns (entries call each other, so the lock is recursive). */
static pthread_mutex_t tableLock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

#define FILE_GUARD ZQ_LOCK_GUARD(tableGuard, &tableLock)
#else
#define FILE_GUARD ((void)0)
#endif

enum { MODE_BINARY = 0, MODE_RANDOM = 1, MODE_INPUT = 2, MODE_OUTPUT = 3, MODE_APPEND = 4 };
enum { ACCESS_READ = 1, ACCESS_WRITE = 2 };
enum { KIND_FILE, KIND_CONS, KIND_ERR, KIND_PIPE, KIND_SCRN, KIND_LPT };
enum { ENC_BYTES, ENC_UTF8, ENC_UTF16, ENC_UTF32 };

#define MAX_FILES 256
#define DEFAULT_RECLEN 128

typedef struct ZqFile {
    int used;
    int kind;
    FILE *fp;
    uint32_t mode, access;
    int32_t recLen;
    int enc;
    int col, width;
    unsigned char pending[4]; /* UTF-8 bytes of a decoded character not yet read */
    int pendingCount, pendingPos;
#ifdef ZQ_MT
    /* FREEFILE gave this free number to a thread that has not opened it
       yet; other threads' FREEFILE passes it by */
    int reserved;
    pthread_t reservedBy;
#endif
} ZqFile;

static ZqFile files[MAX_FILES];

static ZqFile *fileOf(int32_t fnum)
{
    if (fnum < 1 || fnum >= MAX_FILES || !files[fnum].used)
        return NULL;
    return &files[fnum];
}

static int32_t errnoError(int e)
{
    if (e == ENOENT || e == ENOTDIR)
        return ZQ_ERR_FILE_NOT_FOUND;
    if (e == EACCES || e == EPERM || e == EROFS || e == EISDIR)
        return ZQ_ERR_NO_PRIVILEGES;
    return ZQ_ERR_FILE_IO;
}

static int parseEncoding(const char *enc, int *out)
{
    if (!enc || !*enc) {
        *out = ENC_BYTES;
        return 1;
    }
    static const struct { const char *name; int enc; } names[] = {
        {"ascii", ENC_BYTES}, {"utf-8", ENC_UTF8}, {"utf8", ENC_UTF8},
        {"utf-16", ENC_UTF16}, {"utf16", ENC_UTF16}, {"utf-32", ENC_UTF32}, {"utf32", ENC_UTF32},
    };
    for (size_t i = 0; i < sizeof names / sizeof names[0]; i++)
        if (!strcasecmp(enc, names[i].name)) {
            *out = names[i].enc;
            return 1;
        }
    return 0;
}

static int isText(const ZqFile *f)
{
    return f->mode == MODE_INPUT || f->mode == MODE_OUTPUT || f->mode == MODE_APPEND;
}

static int canRead(const ZqFile *f)
{
    if (f->kind == KIND_ERR || f->kind == KIND_SCRN || f->kind == KIND_LPT)
        return 0;
    if (f->mode == MODE_OUTPUT || f->mode == MODE_APPEND)
        return 0;
    return f->access != ACCESS_WRITE;
}

static int canWrite(const ZqFile *f)
{
    if (f->mode == MODE_INPUT)
        return 0;
    return f->access != ACCESS_READ;
}

/* The byte order mark of an encoding, written at the start of a new text. */
static void writeBom(ZqFile *f)
{
    static const unsigned char bom16[2] = {0xFF, 0xFE}, bom32[4] = {0xFF, 0xFE, 0, 0};
    if (f->enc == ENC_UTF16)
        fwrite(bom16, 1, 2, f->fp);
    else if (f->enc == ENC_UTF32)
        fwrite(bom32, 1, 4, f->fp);
}

/* Skips a byte order mark at the start of an encoded text being read. */
static void skipBom(ZqFile *f)
{
    unsigned char b[4];
    size_t want = f->enc == ENC_UTF32 ? 4 : f->enc == ENC_UTF16 ? 2 : 3;
    size_t n = fread(b, 1, want, f->fp);
    int bom = (f->enc == ENC_UTF8 && n == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) ||
              (f->enc == ENC_UTF16 && n == 2 && b[0] == 0xFF && b[1] == 0xFE) ||
              (f->enc == ENC_UTF32 && n == 4 && b[0] == 0xFF && b[1] == 0xFE && !b[2] && !b[3]);
    if (!bom)
        fseeko(f->fp, 0, SEEK_SET);
}

static void setUp(ZqFile *f, int kind, FILE *fp, uint32_t mode, uint32_t access, int32_t recLen,
                  int enc)
{
    memset(f, 0, sizeof *f);
    f->used = 1;
    f->kind = kind;
    f->fp = fp;
    f->mode = mode;
    f->access = access;
    f->recLen = mode == MODE_RANDOM ? (recLen > 0 ? recLen : DEFAULT_RECLEN) : 1;
    f->enc = enc;
}

char *zq_pathText(const ZQSTRING *s)
{
    ZqText t = zq_textOfDesc(s);
    char *path = NULL;
    if (!memchr(t.p, '\0', t.n)) {
        path = zq_alloc(t.n + 1);
        memcpy(path, t.p, t.n);
        path[t.n] = '\0';
    }
    zq_textDone(&t);
    return path;
}

static int32_t openFile(const ZQSTRING *name, uint32_t mode, uint32_t access, int32_t fnum,
                        int32_t recLen, const char *encoding)
{
    char *path = zq_pathText(name);
    int32_t r = 0;
    int enc;
    if (fnum < 1 || fnum >= MAX_FILES || !path || !path[0]) {
        r = ZQ_ERR_BAD_FILE_NUMBER;
    } else if (files[fnum].used || mode > MODE_APPEND || !parseEncoding(encoding, &enc)) {
        r = ZQ_ERR_ILLEGAL_CALL;
    } else {
        FILE *fp = NULL;
        switch (mode) {
        case MODE_INPUT: fp = fopen(path, "rb"); break;
        case MODE_OUTPUT: fp = fopen(path, "wb"); break;
        case MODE_APPEND: fp = fopen(path, "ab"); break;
        default:
            if (access == ACCESS_READ)
                fp = fopen(path, "rb");
            else if (!(fp = fopen(path, "r+b")) && errno == ENOENT)
                fp = fopen(path, "w+b");
            break;
        }
        struct stat st;
        if (fp && fstat(fileno(fp), &st) == 0 && S_ISDIR(st.st_mode)) {
            /* A directory opens for reading, yet holds no data to read. */
            fclose(fp);
            fp = NULL;
            errno = EISDIR;
        }
        if (!fp) {
            r = errnoError(errno);
        } else {
            ZqFile *f = &files[fnum];
            setUp(f, KIND_FILE, fp, mode, access, recLen, enc);
            if (mode == MODE_INPUT && enc != ENC_BYTES)
                skipBom(f);
            if ((mode == MODE_OUTPUT || (mode == MODE_APPEND && ftello(fp) == 0)))
                writeBom(f);
        }
    }
    free(path);
    return zq_errSet(r);
}

int32_t zq_FileOpen(const ZQSTRING *name, uint32_t mode, uint32_t access, uint32_t lock,
                    int32_t fnum, int32_t recLen)
{
    FILE_GUARD;
    (void)lock;
    return openFile(name, mode, access, fnum, recLen, NULL);
}

int32_t zq_FileOpenEncod(const ZQSTRING *name, uint32_t mode, uint32_t access, uint32_t lock,
                         int32_t fnum, int32_t recLen, const char *encoding)
{
    FILE_GUARD;
    (void)lock;
    return openFile(name, mode, access, fnum, recLen, encoding);
}

/* A device as a file number: its stream is the program's own (never
   closed), a pipe, or the printer (standard output). */
static int32_t openDevice(int kind, const ZQSTRING *name, uint32_t mode, uint32_t access,
                          int32_t fnum, int32_t recLen, const char *encoding)
{
    char *cmd = zq_pathText(name);
    int enc;
    int32_t r = 0;
    if (fnum < 1 || fnum >= MAX_FILES || !cmd)
        r = ZQ_ERR_BAD_FILE_NUMBER;
    else if (files[fnum].used || !parseEncoding(encoding, &enc) || mode > MODE_APPEND)
        r = ZQ_ERR_ILLEGAL_CALL;
    if (r) {
        free(cmd);
        return zq_errSet(r);
    }
    int reading = mode == MODE_INPUT || ((mode == MODE_BINARY || mode == MODE_RANDOM) &&
                                         access == ACCESS_READ);
    FILE *fp = NULL;
    switch (kind) {
    case KIND_CONS: fp = reading ? stdin : stdout; break;
    case KIND_ERR: fp = stderr; break;
    case KIND_SCRN:
    case KIND_LPT: fp = stdout; break;
    case KIND_PIPE:
        fflush(NULL);
        fp = cmd[0] ? popen(cmd, reading ? "r" : "w") : NULL;
        if (!fp)
            r = cmd[0] ? errnoError(errno) : ZQ_ERR_BAD_FILE_NUMBER;
        break;
    }
    free(cmd);
    if (!r) {
        setUp(&files[fnum], kind, fp, mode, access, recLen, enc);
        if (kind != KIND_PIPE && (mode == MODE_BINARY || mode == MODE_RANDOM))
            files[fnum].access = reading ? ACCESS_READ : ACCESS_WRITE;
    }
    return zq_errSet(r);
}

#define DEVICE_OPEN(Name, kind)                                                              \
    int32_t Name(const ZQSTRING *name, uint32_t mode, uint32_t access, uint32_t lock,        \
                 int32_t fnum, int32_t recLen, const char *encoding)                         \
    {                                                                                        \
        FILE_GUARD;                                                                          \
        (void)lock;                                                                          \
        return openDevice(kind, name, mode, access, fnum, recLen, encoding);                 \
    }
DEVICE_OPEN(zq_FileOpenCons, KIND_CONS)
DEVICE_OPEN(zq_FileOpenErr, KIND_ERR)
DEVICE_OPEN(zq_FileOpenPipe, KIND_PIPE)
DEVICE_OPEN(zq_FileOpenScrn, KIND_SCRN)
DEVICE_OPEN(zq_FileOpenLpt, KIND_LPT)

int32_t zq_FileOpenCom(const ZQSTRING *name, uint32_t mode, uint32_t access, uint32_t lock,
                       int32_t fnum, int32_t recLen, const char *encoding)
{
    FILE_GUARD;
    (void)mode, (void)access, (void)lock, (void)fnum, (void)recLen, (void)encoding;
    zq_strReleaseTemp(name);
    /* Serial ports are not supported here. */
    return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
}

/* OPEN "SCRN:", "CONS:", "ERR:", "LPTn:", "COMn:" or "PIPE:command" by
   name, any other name as a file. */
int32_t zq_FileOpenQB(const ZQSTRING *name, uint32_t mode, uint32_t access, uint32_t lock,
                      int32_t fnum, int32_t recLen)
{
    FILE_GUARD;
    (void)lock;
    ZqText t = zq_textOfDesc(name);
    static const struct { const char *prefix; int kind; } devices[] = {
        {"SCRN:", KIND_SCRN}, {"CONS:", KIND_CONS}, {"ERR:", KIND_ERR}, {"PIPE:", KIND_PIPE},
        {"LPT", KIND_LPT}, {"COM", -1},
    };
    for (size_t i = 0; i < sizeof devices / sizeof devices[0]; i++) {
        size_t k = strlen(devices[i].prefix);
        if (t.n < k || strncasecmp(t.p, devices[i].prefix, k) != 0)
            continue;
        if ((devices[i].kind == KIND_LPT || devices[i].kind == -1) && !memchr(t.p, ':', t.n))
            continue;
        if (devices[i].kind == -1) {
            zq_textDone(&t);
            return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
        }
        ZQSTRING *rest = zq_tempNew(devices[i].kind == KIND_PIPE ? t.p + k : "",
                                    devices[i].kind == KIND_PIPE ? t.n - k : 0);
        zq_textDone(&t);
        return openDevice(devices[i].kind, rest, mode, access, fnum, recLen, NULL);
    }
    /* A file: the name is read (and released) by the open itself. */
    return openFile(name, mode, access, fnum, recLen, NULL);
}

/* OPEN mode$, #n, name$, reclen: the mode's first letter, I O A B or R. */
int32_t zq_FileOpenShort(const ZQSTRING *mode, int32_t fnum, const ZQSTRING *name,
                         int32_t recLen, const ZQSTRING *access, const ZQSTRING *lock)
{
    FILE_GUARD;
    ZqText m = zq_textOfDesc(mode), a = zq_textOfDesc(access);
    int c = m.n ? (m.p[0] | 0x20) : 'r';
    uint32_t md = c == 'i' ? MODE_INPUT : c == 'o' ? MODE_OUTPUT : c == 'a' ? MODE_APPEND
                : c == 'b' ? MODE_BINARY : c == 'r' ? MODE_RANDOM : 99;
    uint32_t acc = 0;
    if (a.n >= 2 && !strncasecmp(a.p, "rw", 2))
        acc = ACCESS_READ | ACCESS_WRITE;
    else if (a.n && (a.p[0] | 0x20) == 'r')
        acc = ACCESS_READ;
    else if (a.n && (a.p[0] | 0x20) == 'w')
        acc = ACCESS_WRITE;
    zq_textDone(&m);
    zq_textDone(&a);
    zq_strReleaseTemp(lock);
    if (md == 99) {
        zq_strReleaseTemp(name);
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    }
    return openFile(name, md, acc, fnum, recLen, NULL);
}

/* Whether a pipe's command failed: it ended with a status other than 0 or
   was killed by a signal. A command the program reads from that is stopped
   by SIGPIPE (directly, or as the shell reports it, 128 + the signal) only
   wrote more than the program read before it closed the pipe. */
static int pipeFailed(const ZqFile *f, int status)
{
    int reads = !canWrite(f);
    if (status == -1)
        return 1;
    if (WIFSIGNALED(status))
        return !(reads && WTERMSIG(status) == SIGPIPE);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return !(reads && WEXITSTATUS(status) == 128 + SIGPIPE);
    return 0;
}

/* Closes a file: what it still buffers is written first. A write that
   failed, then or earlier, is error 3: the data did not reach the file. So
   is a pipe whose command failed. */
static int32_t closeFile(ZqFile *f)
{
    int lost = canWrite(f) && (fflush(f->fp) != 0 || ferror(f->fp));
    if (f->kind == KIND_PIPE) {
        lost |= pipeFailed(f, pclose(f->fp));
    } else if (f->kind == KIND_FILE) {
        lost |= fclose(f->fp) != 0;
    }
    /* The devices' streams are the program's own and stay open. */
    memset(f, 0, sizeof *f);
    return lost ? ZQ_ERR_FILE_IO : 0;
}

/* The files that lost data at CLOSE or RESET without the program learning
   of it: the mark of the closing that lost each, 0 for none. The end of the
   program names them as it names the files still open that lose data. */
static unsigned lostAt[MAX_FILES];
static unsigned closings;

static unsigned nextClosing(void)
{
    if (++closings == 0)
        closings = 1;
    return closings;
}

void zq_filesLossTold(unsigned mark)
{
    FILE_GUARD;
    for (int i = 1; i < MAX_FILES; i++)
        if (lostAt[i] == mark)
            lostAt[i] = 0;
}

/* Data lost at a CLOSE: the program that gets the result learns of it
   there; else it is remembered under a new mark. */
static int32_t closeLost(int32_t form, unsigned *mark, int fnum)
{
    if (form & ZQ_CLOSE_RESULT_USED)
        return zq_errSet(ZQ_ERR_FILE_IO);
    if (!*mark)
        *mark = nextClosing();
    lostAt[fnum] = *mark;
    return zq_errSetLoss(*mark);
}

int32_t zq_FileClose(int32_t fnum, int32_t form)
{
    FILE_GUARD;
    ZqFile *f = fileOf(fnum);
    if (!f) {
        int ignored = (form & ZQ_CLOSE_NOT_OPEN_IGNORED) && fnum >= 1 && fnum < MAX_FILES;
        return zq_errSet(ignored ? 0 : ZQ_ERR_BAD_FILE_NUMBER);
    }
    if (!closeFile(f))
        return zq_errSet(0);
    unsigned mark = 0;
    return closeLost(form, &mark, fnum);
}

int32_t zq_FileCloseAll(int32_t form)
{
    FILE_GUARD;
    unsigned mark = 0;
    int32_t result = 0;
    for (int i = 1; i < MAX_FILES; i++)
        if (files[i].used && closeFile(&files[i]))
            result = closeLost(form, &mark, i);
    return result ? result : zq_errSet(0);
}

/* The end of the program closes what is still open; each file whose data
   did not all reach it, then or at an earlier CLOSE or RESET, is named on
   standard error. The count of those. */
int zq_filesShutdown(void)
{
    FILE_GUARD;
    int lost = 0;
    for (int i = 1; i < MAX_FILES; i++) {
        int now = files[i].used && closeFile(&files[i]);
        if (now || lostAt[i]) {
            fprintf(stderr, "\nRuntime error %d (%s) closing file #%d\n", ZQ_ERR_FILE_IO,
                    zq_errText(ZQ_ERR_FILE_IO), i);
            lost++;
        }
        lostAt[i] = 0;
    }
    return lost;
}

void zq_FileReset(void)
{
    FILE_GUARD;
    zq_FileCloseAll(0);
}

/* RESET n: 0 makes standard input readable again, 1 standard output. */
void zq_FileResetEx(int32_t streamNo)
{
    FILE_GUARD;
    if (streamNo == 0)
        clearerr(stdin);
    else if (streamNo == 1)
        clearerr(stdout);
}

int zq_fileIsOpen(int32_t fnum)
{
    FILE_GUARD;
    return fileOf(fnum) != NULL;
}

/* ---- text ---- */

static void writeUnit(ZqFile *f, uint32_t c)
{
    unsigned char b[4];
    if (f->enc == ENC_UTF32) {
        zq_ruleMkBytes(b, c, 4);
        fwrite(b, 1, 4, f->fp);
    } else if (c >= 0x10000) {
        c -= 0x10000;
        zq_ruleMkBytes(b, 0xD800 + (c >> 10), 2);
        zq_ruleMkBytes(b + 2, 0xDC00 + (c & 0x3FF), 2);
        fwrite(b, 1, 4, f->fp);
    } else {
        zq_ruleMkBytes(b, c, 2);
        fwrite(b, 1, 2, f->fp);
    }
}

/* SCRN is the screen the program prints on; CONS is the console (standard
   output), the same as the screen until a graphics screen is open, and then
   still the terminal the program runs in. */
static int isScreen(const ZqFile *f)
{
    return f->kind == KIND_SCRN || (f->kind == KIND_CONS && f->fp == stdout && !zq_gfxHooks);
}

int zq_fileWriteText(int32_t fnum, const char *p, size_t n)
{
    FILE_GUARD;
    ZqFile *f = fileOf(fnum);
    if (!f)
        return zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
    if (!canWrite(f))
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    if (isScreen(f)) {
        zq_outWrite(0, p, n);
        return 0;
    }
    if (f->enc == ENC_UTF16 || f->enc == ENC_UTF32) {
        zq_wchar *w = zq_wfromNarrow(p, n);
        for (size_t i = 0; w[i]; i++)
            writeUnit(f, w[i]);
        free(w);
    } else if (n && fwrite(p, 1, n, f->fp) != n) {
        return zq_errSet(ZQ_ERR_FILE_IO);
    }
    zq_conTrackColumn(&f->col, p, n);
    return 0;
}

int *zq_fileColumn(int32_t fnum)
{
    FILE_GUARD;
    ZqFile *f = fileOf(fnum);
    if (f && isScreen(f))
        return zq_conColumn();
    return f ? &f->col : NULL;
}

int zq_fileWidth(int32_t fnum)
{
    FILE_GUARD;
    ZqFile *f = fileOf(fnum);
    if (!f) {
        zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
        return 0;
    }
    return f->width;
}

int zq_fileSetWidth(int32_t fnum, int width)
{
    FILE_GUARD;
    ZqFile *f = fileOf(fnum);
    if (!f)
        return zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
    if (width < 0 || width > 255)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    f->width = width;
    return 0;
}

/* Reads one code unit of an encoded text; -1 at the end. */
static int32_t readUnit(ZqFile *f)
{
    unsigned char b[4];
    size_t size = f->enc == ENC_UTF32 ? 4 : 2;
    if (fread(b, 1, size, f->fp) != size)
        return -1;
    return (int32_t)zq_ruleCvBits(b, size, size);
}

int zq_fileReadChar(int32_t fnum)
{
    FILE_GUARD;
    if (fnum == 0)
        return getchar();
    ZqFile *f = fileOf(fnum);
    if (!f || !canRead(f))
        return -1;
    if (f->pendingPos < f->pendingCount)
        return f->pending[f->pendingPos++];
    if (f->enc != ENC_UTF16 && f->enc != ENC_UTF32)
        return getc(f->fp);
    int32_t c = readUnit(f);
    if (c < 0)
        return -1;
    if (f->enc == ENC_UTF16 && c >= 0xD800 && c < 0xDC00) {
        int32_t lo = readUnit(f);
        if (lo >= 0xDC00 && lo < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        else
            c = 0xFFFD;
    }
    char out[4];
    f->pendingCount = zq_utf8Encode((uint32_t)c, out);
    memcpy(f->pending, out, (size_t)f->pendingCount);
    f->pendingPos = 1;
    return f->pending[0];
}

void zq_fileUnreadChar(int32_t fnum, int c)
{
    FILE_GUARD;
    if (c < 0)
        return;
    if (fnum == 0) {
        ungetc(c, stdin);
        return;
    }
    ZqFile *f = fileOf(fnum);
    if (!f)
        return;
    if (f->pendingPos > 0)
        f->pendingPos--;
    else
        ungetc(c, f->fp);
}

int32_t zq_FileEof(int32_t fnum)
{
    FILE_GUARD;
    ZqFile *f = fileOf(fnum);
    if (!f) {
        zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
        return -1;
    }
    if (!canRead(f))
        return f->kind == KIND_FILE && !isText(f) ? 0 : -1;
    if (f->pendingPos < f->pendingCount)
        return 0;
    int c = getc(f->fp);
    if (c == EOF)
        return -1;
    ungetc(c, f->fp);
    return 0;
}

/* ---- positions ---- */

/* The bytes of count records, or -1 when no file position reaches that far. */
static off_t recordBytes(const ZqFile *f, int64_t count)
{
    int64_t n;
    if (count < 0 || __builtin_mul_overflow(count, (int64_t)f->recLen, &n) || (int64_t)(off_t)n != n)
        return -1;
    return (off_t)n;
}

/* Moves to a 1-based position (0: stay); records in RANDOM files. */
static int32_t seekTo(ZqFile *f, int64_t pos)
{
    if (pos < 0)
        return ZQ_ERR_ILLEGAL_CALL;
    if (f->kind != KIND_FILE)
        return pos == 0 ? 0 : ZQ_ERR_ILLEGAL_CALL;
    f->pendingCount = f->pendingPos = 0;
    off_t off = pos == 0 ? ftello(f->fp) : recordBytes(f, pos - 1);
    if (off < 0)
        return ZQ_ERR_ILLEGAL_CALL;
    if (fseeko(f->fp, off, SEEK_SET) != 0)
        return ZQ_ERR_FILE_IO;
    return 0;
}

int32_t zq_FileSeekLarge(int32_t fnum, int64_t pos)
{
    FILE_GUARD;
    ZqFile *f = fileOf(fnum);
    if (!f)
        return zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
    if (pos < 1)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    return zq_errSet(seekTo(f, pos));
}

int32_t zq_FileSeek(int32_t fnum, int32_t pos)
{
    FILE_GUARD;
    return zq_FileSeekLarge(fnum, pos);
}

/* SEEK(n): the position the next read or write uses. */
int64_t zq_FileTell(int32_t fnum)
{
    FILE_GUARD;
    ZqFile *f = fileOf(fnum);
    if (!f) {
        zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
        return 0;
    }
    if (f->kind != KIND_FILE)
        return 0;
    int64_t off = (int64_t)ftello(f->fp) - (f->pendingCount - f->pendingPos);
    return off / f->recLen + 1;
}

/* LOC(n): the last record read or written, or the bytes before the
   position in other files. */
int64_t zq_FileLocation(int32_t fnum)
{
    FILE_GUARD;
    ZqFile *f = fileOf(fnum);
    if (!f) {
        zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
        return 0;
    }
    if (f->kind != KIND_FILE)
        return 0;
    return (int64_t)ftello(f->fp) / f->recLen;
}

int64_t zq_FileSize(int32_t fnum)
{
    FILE_GUARD;
    ZqFile *f = fileOf(fnum);
    if (!f) {
        zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
        return 0;
    }
    if (f->kind != KIND_FILE)
        return 0;
    fflush(f->fp);
    struct stat st;
    if (fstat(fileno(f->fp), &st) != 0)
        return 0;
    return (int64_t)st.st_size;
}

int32_t zq_FileFree(void)
{
    FILE_GUARD;
#ifdef ZQ_MT
    pthread_t self = pthread_self();
    for (int i = 1; i < MAX_FILES; i++)
        if (!files[i].used &&
            (!files[i].reserved || pthread_equal(files[i].reservedBy, self))) {
            files[i].reserved = 1;
            files[i].reservedBy = self;
            return i;
        }
#else
    for (int i = 1; i < MAX_FILES; i++)
        if (!files[i].used)
            return i;
#endif
    return 0;
}

/* ---- PUT and GET ---- */

/* Readies a BINARY or RANDOM file for a transfer at pos; reading and
   writing alternate through a seek, as the C library asks. */
static ZqFile *blockFile(int32_t fnum, int64_t pos, int writing, int32_t *r)
{
    ZqFile *f = fileOf(fnum);
    *r = 0;
    if (!f) {
        *r = ZQ_ERR_BAD_FILE_NUMBER;
        return NULL;
    }
    if (isText(f) || (writing ? !canWrite(f) : !canRead(f))) {
        *r = ZQ_ERR_ILLEGAL_CALL;
        return NULL;
    }
    *r = seekTo(f, pos);
    return *r ? NULL : f;
}

static int32_t putBytes(int32_t fnum, int64_t pos, const void *data, size_t len)
{
    int32_t r;
    ZqFile *f = blockFile(fnum, pos, 1, &r);
    if (!f)
        return zq_errSet(r);
    if (f->mode == MODE_RANDOM && len > (size_t)f->recLen)
        return zq_errSet(ZQ_ERR_BAD_RECORD_LENGTH);
    if (len && !data)
        return zq_errSet(ZQ_ERR_NULL_POINTER);
    if (len && fwrite(data, 1, len, f->fp) != len)
        return zq_errSet(ZQ_ERR_FILE_IO);
    if (f->mode == MODE_RANDOM) {
        static const char zeros[256];
        size_t rest = (size_t)f->recLen - len;
        while (rest) {
            size_t k = rest < sizeof zeros ? rest : sizeof zeros;
            if (fwrite(zeros, 1, k, f->fp) != k)
                return zq_errSet(ZQ_ERR_FILE_IO);
            rest -= k;
        }
    }
    if (f->kind != KIND_FILE)
        fflush(f->fp);
    return zq_errSet(0);
}

/* Reads len bytes, zero-filling what the file does not hold; a read that
   finds nothing at all is the end of the file unless the caller counts
   the bytes itself. */
static int32_t getBytes(int32_t fnum, int64_t pos, void *data, size_t len, uintptr_t *got)
{
    int32_t r;
    if (got)
        *got = 0;
    ZqFile *f = blockFile(fnum, pos, 0, &r);
    if (!f)
        return zq_errSet(r);
    if (f->mode == MODE_RANDOM && len > (size_t)f->recLen)
        return zq_errSet(ZQ_ERR_BAD_RECORD_LENGTH);
    if (len && !data)
        return zq_errSet(ZQ_ERR_NULL_POINTER);
    fflush(f->fp);
    size_t n = len ? fread(data, 1, len, f->fp) : 0;
    if (n < len)
        memset((char *)data + n, 0, len - n);
    if (f->mode == MODE_RANDOM && n == len && (size_t)f->recLen > len)
        fseeko(f->fp, (off_t)((size_t)f->recLen - len), SEEK_CUR);
    if (got)
        *got = n;
    if (n == 0 && len > 0 && !got)
        return zq_errSet(ZQ_ERR_END_OF_FILE);
    return zq_errSet(0);
}

int32_t zq_FilePutLarge(int32_t fnum, int64_t pos, const void *data, uintptr_t len)
{
    FILE_GUARD;
    return putBytes(fnum, pos, data, len);
}

int32_t zq_FilePut(int32_t fnum, int32_t pos, const void *data, uintptr_t len)
{
    FILE_GUARD;
    return putBytes(fnum, pos, data, len);
}

/* A string's bytes: a descriptor's text, a zstring's, or a buffer's n - 1
   bytes (a fixed-length string is written whole). */
int32_t zq_FilePutStrLarge(int32_t fnum, int64_t pos, const void *str, intptr_t len)
{
    FILE_GUARD;
    if (len > 0 && str)
        return putBytes(fnum, pos, str, (size_t)len - 1);
    ZqText t = zq_textOf(str, len);
    int32_t r = putBytes(fnum, pos, t.p, t.n);
    zq_textDone(&t);
    return r;
}

int32_t zq_FilePutStr(int32_t fnum, int32_t pos, const void *str, intptr_t len)
{
    FILE_GUARD;
    return zq_FilePutStrLarge(fnum, pos, str, len);
}

int32_t zq_FilePutArrayLarge(int32_t fnum, int64_t pos, const ZQARRAY *array)
{
    FILE_GUARD;
    if (!array || !array->ptr)
        return putBytes(fnum, pos, "", 0);
    return putBytes(fnum, pos, array->ptr, (size_t)array->size);
}

int32_t zq_FilePutArray(int32_t fnum, int32_t pos, const ZQARRAY *array)
{
    FILE_GUARD;
    return zq_FilePutArrayLarge(fnum, pos, array);
}

int32_t zq_FileGetLargeIOB(int32_t fnum, int64_t pos, void *data, uintptr_t len,
                           uintptr_t *bytesRead)
{
    FILE_GUARD;
    uintptr_t dummy;
    return getBytes(fnum, pos, data, len, bytesRead ? bytesRead : &dummy);
}

int32_t zq_FileGetIOB(int32_t fnum, int32_t pos, void *data, uintptr_t len, uintptr_t *bytesRead)
{
    FILE_GUARD;
    return zq_FileGetLargeIOB(fnum, pos, data, len, bytesRead);
}

int32_t zq_FileGetLarge(int32_t fnum, int64_t pos, void *data, uintptr_t len)
{
    FILE_GUARD;
    return getBytes(fnum, pos, data, len, NULL);
}

int32_t zq_FileGet(int32_t fnum, int32_t pos, void *data, uintptr_t len)
{
    FILE_GUARD;
    return getBytes(fnum, pos, data, len, NULL);
}

/* GET into a string reads as many bytes as it holds: a descriptor its
   length, a buffer n - 1 bytes, a zstring its text. */
static int32_t getStr(int32_t fnum, int64_t pos, void *str, intptr_t len, uintptr_t *got)
{
    if (!str)
        return getBytes(fnum, pos, "", 0, got);
    if (len == -1) {
        ZQSTRING *d = str;
        size_t n = d->data ? (size_t)ZQ_STRLEN(d) : 0;
        return getBytes(fnum, pos, n ? d->data : (char *)"", n, got);
    }
    char *buf = str;
    size_t n = len > 0 ? (size_t)len - 1 : strlen(buf);
    int32_t r = getBytes(fnum, pos, buf, n, got);
    buf[n] = '\0';
    return r;
}

int32_t zq_FileGetStrLargeIOB(int32_t fnum, int64_t pos, void *str, intptr_t len,
                              uintptr_t *bytesRead)
{
    FILE_GUARD;
    uintptr_t dummy;
    return getStr(fnum, pos, str, len, bytesRead ? bytesRead : &dummy);
}

int32_t zq_FileGetStrIOB(int32_t fnum, int32_t pos, void *str, intptr_t len,
                         uintptr_t *bytesRead)
{
    FILE_GUARD;
    return zq_FileGetStrLargeIOB(fnum, pos, str, len, bytesRead);
}

int32_t zq_FileGetStrLarge(int32_t fnum, int64_t pos, void *str, intptr_t len)
{
    FILE_GUARD;
    return getStr(fnum, pos, str, len, NULL);
}

int32_t zq_FileGetStr(int32_t fnum, int32_t pos, void *str, intptr_t len)
{
    FILE_GUARD;
    return getStr(fnum, pos, str, len, NULL);
}

/* A wide string reads its characters' bytes (chars counts the NUL; 0: as
   many as it holds). */
static int32_t getWstr(int32_t fnum, int64_t pos, zq_wchar *str, intptr_t chars, uintptr_t *got)
{
    if (!str)
        return getBytes(fnum, pos, "", 0, got);
    size_t n = chars > 0 ? (size_t)chars - 1 : zq_wlen(str);
    int32_t r = getBytes(fnum, pos, str, n * sizeof(zq_wchar), got);
    str[n] = 0;
    return r;
}

int32_t zq_FileGetWstrLargeIOB(int32_t fnum, int64_t pos, zq_wchar *str, intptr_t chars,
                               uintptr_t *bytesRead)
{
    FILE_GUARD;
    uintptr_t dummy;
    return getWstr(fnum, pos, str, chars, bytesRead ? bytesRead : &dummy);
}

int32_t zq_FileGetWstrIOB(int32_t fnum, int32_t pos, zq_wchar *str, intptr_t chars,
                          uintptr_t *bytesRead)
{
    FILE_GUARD;
    return zq_FileGetWstrLargeIOB(fnum, pos, str, chars, bytesRead);
}

int32_t zq_FileGetWstrLarge(int32_t fnum, int64_t pos, zq_wchar *str, intptr_t chars)
{
    FILE_GUARD;
    return getWstr(fnum, pos, str, chars, NULL);
}

int32_t zq_FileGetWstr(int32_t fnum, int32_t pos, zq_wchar *str, intptr_t chars)
{
    FILE_GUARD;
    return getWstr(fnum, pos, str, chars, NULL);
}

static int32_t getArray(int32_t fnum, int64_t pos, ZQARRAY *array, uintptr_t *got)
{
    if (!array || !array->ptr)
        return getBytes(fnum, pos, "", 0, got);
    return getBytes(fnum, pos, array->ptr, (size_t)array->size, got);
}

int32_t zq_FileGetArrayLargeIOB(int32_t fnum, int64_t pos, ZQARRAY *array, uintptr_t *bytesRead)
{
    FILE_GUARD;
    uintptr_t dummy;
    return getArray(fnum, pos, array, bytesRead ? bytesRead : &dummy);
}

int32_t zq_FileGetArrayIOB(int32_t fnum, int32_t pos, ZQARRAY *array, uintptr_t *bytesRead)
{
    FILE_GUARD;
    return zq_FileGetArrayLargeIOB(fnum, pos, array, bytesRead);
}

int32_t zq_FileGetArrayLarge(int32_t fnum, int64_t pos, ZQARRAY *array)
{
    FILE_GUARD;
    return getArray(fnum, pos, array, NULL);
}

int32_t zq_FileGetArray(int32_t fnum, int32_t pos, ZQARRAY *array)
{
    FILE_GUARD;
    return getArray(fnum, pos, array, NULL);
}

/* ---- LOCK ---- */

/* Locks bytes from..to of a BINARY file (records of a RANDOM one); to 0
   means the one byte or record at from. */
static int32_t lockRange(int32_t fnum, int64_t from, int64_t to, int lock)
{
    ZqFile *f = fileOf(fnum);
    if (!f)
        return zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
    if (f->kind != KIND_FILE)
        return zq_errSet(0);
    if (from < 1 || (to && to < from))
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    if (!to)
        to = from;
    struct flock fl;
    memset(&fl, 0, sizeof fl);
    fl.l_type = lock ? (canWrite(f) ? F_WRLCK : F_RDLCK) : F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = recordBytes(f, from - 1);
    fl.l_len = to - from < INT64_MAX ? recordBytes(f, to - from + 1) : -1;
    if (fl.l_start < 0 || fl.l_len < 0)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    fflush(f->fp);
    if (fcntl(fileno(f->fp), F_SETLK, &fl) != 0)
        return zq_errSet(errno == EACCES || errno == EAGAIN ? ZQ_ERR_NO_PRIVILEGES : ZQ_ERR_FILE_IO);
    return zq_errSet(0);
}

int32_t zq_FileLock(int32_t fnum, uint32_t from, uint32_t to) { FILE_GUARD; return lockRange(fnum, from, to, 1); }
int32_t zq_FileLockLarge(int32_t fnum, int64_t from, int64_t to) { FILE_GUARD; return lockRange(fnum, from, to, 1); }
int32_t zq_FileUnlock(int32_t fnum, uint32_t from, uint32_t to) { FILE_GUARD; return lockRange(fnum, from, to, 0); }
int32_t zq_FileUnlockLarge(int32_t fnum, int64_t from, int64_t to) { FILE_GUARD; return lockRange(fnum, from, to, 0); }

/* ---- KILL and NAME ---- */

int32_t zq_FileKill(const ZQSTRING *name)
{
    FILE_GUARD;
    char *path = zq_pathText(name);
    struct stat st;
    int32_t r = 0;
    if (!path)
        r = ZQ_ERR_BAD_FILE_NUMBER;
    else if (!path[0])
        r = ZQ_ERR_FILE_NOT_FOUND;
    else if (stat(path, &st) == 0 && S_ISDIR(st.st_mode))
        r = ZQ_ERR_NO_PRIVILEGES;
    else if (unlink(path) != 0)
        r = errnoError(errno);
    free(path);
    return zq_errSet(r);
}

/* NAME old AS new: the old file must exist and the new name must be free;
   a name holding CHR(0) names no file, and nothing is touched. */
int32_t zq_FileRename(const ZQSTRING *oldName, const ZQSTRING *newName)
{
    FILE_GUARD;
    char *from = zq_pathText(oldName), *to = zq_pathText(newName);
    struct stat st;
    int32_t r = 0;
    if (!from || !to)
        r = ZQ_ERR_BAD_FILE_NUMBER;
    else if (!from[0] || stat(from, &st) != 0)
        r = ZQ_ERR_FILE_NOT_FOUND;
    else if (!to[0])
        r = ZQ_ERR_BAD_FILE_NUMBER;
    else if (lstat(to, &st) == 0)
        r = ZQ_ERR_FILE_IO;
    else if (rename(from, to) != 0)
        r = errnoError(errno);
    free(from);
    free(to);
    return zq_errSet(r);
}

int32_t zq_LPos(int32_t printer)
{
    FILE_GUARD;
    (void)printer;
    return zq_outColumn(-1) + 1;
}
