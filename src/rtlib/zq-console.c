/* The console: output with column and row tracking, the printer, and the
   text-screen statements (CLS, LOCATE, COLOR, VIEW PRINT, WIDTH, CSRLIN,
   POS, INKEY, GETKEY) through ANSI sequences and termios. When standard
   output is not a terminal only the plain text goes out: no sequences. */
#if defined(ZQ_MT) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE /* the recursive mutex initialiser */
#endif
#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include "zq-rt.h"

typedef struct ConsoleState {
    int terminal;       /* standard output is a terminal */
    int width, height;  /* WIDTH */
    int col, row;       /* 0-based column, 1-based row of the cursor */
    int viewTop, viewBottom;
    int fg, bg;
    int printerCol, printerWidth;
} ConsoleState;

static ConsoleState con = {0, 80, 25, 0, 1, 0, 0, 7, 0, 0, 80};

const ZqGfxHooks *zq_gfxHooks;

#ifdef ZQ_MT
#include <pthread.h>
#include <time.h>

/* Threads share the console: its state is read and changed under one
   (recursive) lock. The items of one PRINT statement keep the console for
   their thread up to the end of the statement's line, so that lines of
   threads printing at once do not interleave; another thread waits for
   that end a short while at most (a statement ending in ';' has none). */
static pthread_mutex_t conLock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
static pthread_cond_t lineEnded = PTHREAD_COND_INITIALIZER;
static int lineOpen;
static pthread_t lineOwner;
static ZQ_TLS int printDepth;

#define LINE_WAIT_NS (200 * 1000000L)

#define CON_GUARD ZQ_LOCK_GUARD(conGuard, &conLock)

int zq_printBegin(int lineEnds)
{
    pthread_mutex_lock(&conLock);
    pthread_t self = pthread_self();
    if (printDepth++ == 0 && lineOpen && !pthread_equal(lineOwner, self)) {
        struct timespec until;
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_nsec += LINE_WAIT_NS;
        if (until.tv_nsec >= 1000000000L) {
            until.tv_sec++;
            until.tv_nsec -= 1000000000L;
        }
        while (lineOpen && !pthread_equal(lineOwner, self))
            if (pthread_cond_timedwait(&lineEnded, &conLock, &until) != 0)
                break;
    }
    lineOpen = 1;
    lineOwner = self;
    return lineEnds;
}

void zq_printDone(int *lineEnds)
{
    printDepth--;
    if (*lineEnds) {
        lineOpen = 0;
        pthread_cond_broadcast(&lineEnded);
    }
    pthread_mutex_unlock(&conLock);
}
#else
#define CON_GUARD ((void)0)
#endif

void zq_conSetSize(int width, int height)
{
    CON_GUARD;
    con.width = width > 0 ? width : 80;
    con.height = height > 0 ? height : 25;
    con.col = 0;
    con.row = 1;
    con.viewTop = con.viewBottom = 0;
}

void zq_consoleStartup(void)
{
    con.terminal = isatty(1);
}

int zq_conIsTerminal(void)
{
    return con.terminal;
}

int zq_conWidth(void)
{
    CON_GUARD;
    return con.width;
}

int *zq_conColumn(void)
{
    return &con.col;
}

/* Where the text leaves the cursor: columns count characters (not the
   continuation bytes of UTF-8), a line end returns to column 0. */
static void track(int *col, int *row, const char *p, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        unsigned char c = (unsigned char)p[i];
        if (c == '\n') {
            *col = 0;
            if (row)
                (*row)++;
        } else if (c == '\r') {
            *col = 0;
        } else if (c == '\b') {
            if (*col > 0)
                (*col)--;
        } else if (c == '\t') {
            *col = (*col / 8 + 1) * 8;
        } else if (c >= 0x20 && (c & 0xC0) != 0x80) {
            (*col)++;
        }
    }
}

void zq_conTrackColumn(int *col, const char *p, size_t n)
{
    track(col, NULL, p, n);
}

void zq_conTrack(const char *p, size_t n)
{
    CON_GUARD;
    track(&con.col, &con.row, p, n);
    int bottom = con.viewBottom ? con.viewBottom : con.height;
    if (con.row > bottom)
        con.row = bottom;
}

static void conWrite(const char *p, size_t n)
{
    if (zq_gfxHooks) {
        zq_gfxHooks->write(p, n, &con.col, &con.row, con.viewTop, con.viewBottom);
        return;
    }
    if (n && fwrite(p, 1, n, stdout) != n)
        zq_outFailed();
    zq_conTrack(p, n);
}

/* A control sequence, written only to a terminal. */
static void conControl(const char *seq)
{
    if (con.terminal)
        fputs(seq, stdout);
}

int zq_outWrite(int32_t fnum, const char *p, size_t n)
{
    CON_GUARD;
    if (fnum == 0) {
        conWrite(p, n);
        return 0;
    }
    if (fnum == -1) {
        if (n && fwrite(p, 1, n, stdout) != n)
            zq_outFailed();
        track(&con.printerCol, NULL, p, n);
        return 0;
    }
    return zq_fileWriteText(fnum, p, n);
}

int zq_outColumn(int32_t fnum)
{
    CON_GUARD;
    if (fnum == 0)
        return con.col;
    if (fnum == -1)
        return con.printerCol;
    int *col = zq_fileColumn(fnum);
    return col ? *col : 0;
}

int zq_outWidth(int32_t fnum)
{
    CON_GUARD;
    if (fnum == 0)
        return con.width;
    if (fnum == -1)
        return con.printerWidth;
    return zq_fileWidth(fnum);
}

void zq_outFlushAll(void)
{
    CON_GUARD;
    fflush(stdout);
}

/* ---- screen statements ---- */

void zq_Cls(int32_t mode)
{
    CON_GUARD;
    if (zq_gfxHooks) {
        zq_gfxHooks->cls(mode, con.viewTop, con.viewBottom);
        con.col = 0;
        con.row = con.viewTop ? con.viewTop : 1;
        return;
    }
    if (con.terminal) {
        if (con.viewTop) {
            char seq[48];
            for (int r = con.viewTop; r <= con.viewBottom; r++) {
                snprintf(seq, sizeof seq, "\x1b[%d;1H\x1b[2K", r);
                fputs(seq, stdout);
            }
            snprintf(seq, sizeof seq, "\x1b[%d;1H", con.viewTop);
            fputs(seq, stdout);
        } else {
            fputs("\x1b[2J\x1b[H", stdout);
        }
        fflush(stdout);
    }
    con.col = 0;
    con.row = con.viewTop ? con.viewTop : 1;
}

int32_t zq_Locate(int32_t row, int32_t column, int32_t cursor, int32_t start, int32_t stop)
{
    CON_GUARD;
    (void)start;
    (void)stop;
    int top = con.viewTop ? con.viewTop : 1, bottom = con.viewBottom ? con.viewBottom : con.height;
    int newRow = row > 0 ? row : con.row, newCol = column > 0 ? column - 1 : con.col;
    if (newRow < top || newRow > bottom || newCol >= con.width)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    if (con.terminal && !zq_gfxHooks) {
        char seq[32];
        snprintf(seq, sizeof seq, "\x1b[%d;%dH", newRow, newCol + 1);
        fputs(seq, stdout);
        if (cursor == 0)
            fputs("\x1b[?25l", stdout);
        else if (cursor > 0)
            fputs("\x1b[?25h", stdout);
    }
    con.row = newRow;
    con.col = newCol;
    return 0;
}

int32_t zq_GetX(void)
{
    CON_GUARD;
    return con.col + 1;
}

int32_t zq_Pos(int32_t dummy)
{
    CON_GUARD;
    (void)dummy;
    return con.col + 1;
}

int32_t zq_GetY(void)
{
    CON_GUARD;
    return con.row;
}

/* The program's colours 0..15 (black, blue, green, cyan, red, magenta,
   brown, white, then the bright ones) as ANSI colours. */
static int ansiColour(int c)
{
    static const int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return map[c & 7];
}

int32_t zq_Color(int32_t fg, int32_t bg, int32_t omitted)
{
    CON_GUARD;
    if (zq_gfxHooks)
        return zq_gfxHooks->color(fg, bg, omitted);
    int32_t prev = (con.fg & 0xFFFF) | (con.bg << 16);
    if (!(omitted & 1))
        con.fg = fg & 15;
    if (!(omitted & 2))
        con.bg = bg & 15;
    if (con.terminal && (omitted & 3) != 3) {
        char seq[32];
        snprintf(seq, sizeof seq, "\x1b[%d;%dm", (con.fg & 8 ? 90 : 30) + ansiColour(con.fg),
                 (con.bg & 8 ? 100 : 40) + ansiColour(con.bg));
        fputs(seq, stdout);
    }
    return prev;
}

int32_t zq_ConsoleView(int32_t firstRow, int32_t lastRow)
{
    CON_GUARD;
    if (firstRow == 0 && lastRow == 0) {
        con.viewTop = con.viewBottom = 0;
        conControl("\x1b[r");
        return 0;
    }
    if (firstRow < 1 || lastRow < firstRow || lastRow > con.height)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    con.viewTop = firstRow;
    con.viewBottom = lastRow;
    if (con.terminal) {
        char seq[32];
        snprintf(seq, sizeof seq, "\x1b[%d;%dr\x1b[%d;1H", firstRow, lastRow, firstRow);
        fputs(seq, stdout);
    }
    con.row = firstRow;
    con.col = 0;
    return 0;
}

uint32_t zq_ReadXY(int32_t column, int32_t row, int32_t colourFlag)
{
    CON_GUARD;
    (void)column;
    (void)row;
    /* The screen cannot be read back: a blank in the current colours. */
    return colourFlag ? (uint32_t)(con.fg | (con.bg << 4)) : 32u;
}

int32_t zq_Width(int32_t columns, int32_t rows)
{
    CON_GUARD;
    if (columns == -1 && rows == -1)
        return con.width | (con.height << 16);
    if ((columns != -1 && columns < 1) || (rows != -1 && rows < 1))
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    if (columns != -1)
        con.width = columns;
    if (rows != -1)
        con.height = rows;
    return 0;
}

int32_t zq_WidthDev(const ZQSTRING *device, int32_t width)
{
    CON_GUARD;
    ZqText t = zq_textOfDesc(device);
    int32_t r;
    if (t.n >= 3 && (!strncasecmp(t.p, "SCRN", 4) || !strncasecmp(t.p, "CONS", 4))) {
        r = width == -1 ? con.width : zq_Width(width, -1);
    } else if (t.n >= 3 && !strncasecmp(t.p, "LPT", 3)) {
        if (width == -1) {
            r = con.printerWidth;
        } else if (width < 1) {
            r = zq_errSet(ZQ_ERR_ILLEGAL_CALL);
        } else {
            con.printerWidth = width;
            r = 0;
        }
    } else {
        r = zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
    }
    zq_textDone(&t);
    return r;
}

int32_t zq_WidthFile(int32_t fnum, int32_t width)
{
    CON_GUARD;
    if (fnum == 0)
        return width == -1 ? con.width : zq_Width(width, -1);
    if (width == -1)
        return zq_fileWidth(fnum);
    return zq_fileSetWidth(fnum, width);
}

int32_t zq_PageCopy(int32_t src, int32_t dst)
{
    CON_GUARD;
    if (zq_gfxHooks)
        return zq_gfxHooks->pageCopy(src, dst);
    (void)src;
    (void)dst;
    return 0;
}

int32_t zq_PageSet(int32_t active, int32_t visible)
{
    CON_GUARD;
    if (zq_gfxHooks)
        return zq_gfxHooks->pageSet(active, visible);
    (void)active;
    (void)visible;
    return 0;
}

/* ---- keys ---- */

/* Reads what is waiting on standard input (waiting up to timeoutMs, -1
   for ever) with the terminal in raw mode; 0 bytes when nothing came. */
static int readKeyBytes(unsigned char *buf, int max, int timeoutMs)
{
    fflush(stdout);
    struct termios saved, raw;
    int tty = isatty(0) && tcgetattr(0, &saved) == 0;
    if (tty) {
        raw = saved;
        raw.c_lflag &= (tcflag_t) ~(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(0, TCSANOW, &raw);
    }
    int n = 0;
    struct pollfd pfd = {0, POLLIN, 0};
    if (poll(&pfd, 1, timeoutMs) > 0 && (pfd.revents & POLLIN)) {
        ssize_t r = read(0, buf, 1);
        if (r == 1) {
            n = 1;
            /* The rest of an escape sequence arrives at once. */
            while (tty && buf[0] == 0x1b && n < max) {
                struct pollfd more = {0, POLLIN, 0};
                if (poll(&more, 1, 20) <= 0 || read(0, buf + n, 1) != 1)
                    break;
                n++;
            }
        }
    }
    if (tty)
        tcsetattr(0, TCSANOW, &saved);
    return n;
}

/* A key as text: a character, or for the cursor and function keys 255
   followed by the key's scan code. */
static size_t keyText(const unsigned char *b, int n, char *out)
{
    if (n >= 3 && b[0] == 0x1b && b[1] == '[') {
        static const struct { const char *seq; unsigned char code; } keys[] = {
            {"A", 72}, {"B", 80}, {"C", 77}, {"D", 75}, {"H", 71}, {"F", 79},
            {"2~", 82}, {"3~", 83}, {"5~", 73}, {"6~", 81},
        };
        for (size_t i = 0; i < sizeof keys / sizeof keys[0]; i++) {
            size_t len = strlen(keys[i].seq);
            if ((size_t)n - 2 == len && !memcmp(b + 2, keys[i].seq, len)) {
                out[0] = (char)255;
                out[1] = (char)keys[i].code;
                return 2;
            }
        }
    }
    out[0] = (char)b[0];
    return 1;
}

ZQSTRING *zq_Inkey(void)
{
    if (zq_gfxHooks) {
        ZQSTRING *k = zq_gfxHooks->inkey();
        if (k)
            return k;
    }
    unsigned char b[8];
    int n = readKeyBytes(b, sizeof b, 0);
    if (n == 0)
        return zq_tempEmpty();
    char out[2];
    return zq_tempNew(out, keyText(b, n, out));
}

ZQSTRING *zq_InkeyQB(void)
{
    ZQSTRING *s = zq_Inkey();
    /* The qb form starts an extended key with a zero byte. */
    if (ZQ_STRLEN(s) == 2 && (unsigned char)s->data[0] == 255)
        s->data[0] = 0;
    return s;
}

int32_t zq_Getkey(void)
{
    if (zq_gfxHooks) {
        int32_t k = zq_gfxHooks->getkey();
        if (k != -1)
            return k;
    }
    unsigned char b[8];
    int n = readKeyBytes(b, sizeof b, -1);
    if (n == 0)
        return 0;
    char out[2];
    size_t k = keyText(b, n, out);
    return k == 2 ? (int32_t)((unsigned char)out[1] << 8 | 255) : (unsigned char)out[0];
}

void zq_conShutdown(void)
{
    CON_GUARD;
    if (con.terminal) {
        if (con.viewTop)
            fputs("\x1b[r", stdout);
        if (con.fg != 7 || con.bg != 0)
            fputs("\x1b[0m", stdout);
    }
    fflush(stdout);
}
