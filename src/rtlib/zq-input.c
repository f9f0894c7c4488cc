/* INPUT, LINE INPUT and INPUT$ from the console and from files.

   INPUT reads items separated by commas or line ends: a console INPUT
   shows its prompt and reads one whole line, INPUT # reads from the file
   as items are asked for. An item in double quotes keeps its commas and
   blanks; others lose their leading and trailing blanks. A missing item
   reads as 0 or the empty text. */
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "zq-rt.h"

typedef struct InputState {
    int32_t fnum;   /* the file of INPUT #, 0 for the console's line */
    char *line;     /* the console's line */
    size_t len, pos;
    int atEnd;      /* the line or file has no more items */
} InputState;

static ZQ_TLS InputState in;

void zq_inputThreadEnd(void)
{
    free(in.line);
    memset(&in, 0, sizeof in);
}

/* A growing buffer for the text being read. */
typedef struct Buf {
    char *p;
    size_t n, cap;
} Buf;

static void bufPut(Buf *b, char c)
{
    if (b->n + 1 >= b->cap) {
        b->cap = b->cap * 2 + 64;
        b->p = zq_realloc(b->p, b->cap);
    }
    b->p[b->n++] = c;
    b->p[b->n] = '\0';
}

/* Reads a line of fnum (0 the console) without its line end; -1 when the
   file had nothing left. */
static int readLine(int32_t fnum, Buf *b)
{
    int c, any = 0;
    bufPut(b, 0);
    b->n = 0;
    while ((c = zq_fileReadChar(fnum)) != -1 && c != EOF) {
        any = 1;
        if (c == '\n')
            break;
        if (c == '\r') {
            int d = zq_fileReadChar(fnum);
            if (d != '\n')
                zq_fileUnreadChar(fnum, d);
            break;
        }
        bufPut(b, (char)c);
    }
    return any ? 0 : -1;
}

static void showPrompt(const char *p, size_t n, int32_t questionMark)
{
    zq_outWrite(0, p, n);
    if (questionMark)
        zq_outWrite(0, "? ", 2);
    fflush(stdout);
}

/* After a line typed at a terminal the cursor is at the start of a line. */
static void lineTyped(void)
{
    if (zq_conIsTerminal() && isatty(0))
        *zq_conColumn() = 0;
}

int32_t zq_ConsoleInput(const ZQSTRING *prompt, int32_t questionMark, int32_t newLine)
{
    (void)newLine;
    ZqText t = zq_textOfDesc(prompt);
    showPrompt(t.p, t.n, questionMark);
    zq_textDone(&t);
    Buf b = {0, 0, 0};
    int r = readLine(0, &b);
    lineTyped();
    free(in.line);
    in.line = b.p;
    in.len = b.n;
    in.pos = 0;
    in.fnum = 0;
    in.atEnd = r < 0;
    return zq_errSet(r < 0 ? ZQ_ERR_END_OF_FILE : 0);
}

int32_t zq_FileInput(int32_t fnum)
{
    if (!zq_fileIsOpen(fnum))
        return zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
    in.fnum = fnum;
    in.atEnd = 0;
    return zq_errSet(0);
}

static int nextChar(void)
{
    if (in.fnum == 0)
        return in.line && in.pos < in.len ? (unsigned char)in.line[in.pos++] : -1;
    int c = zq_fileReadChar(in.fnum);
    return c == EOF ? -1 : c;
}

static void unreadChar(int c)
{
    if (c < 0)
        return;
    if (in.fnum == 0)
        in.pos--;
    else
        zq_fileUnreadChar(in.fnum, c);
}

/* The next item's text; 0 when one was read, ZQ_ERR_END_OF_FILE when a
   file had none left. A number ends at a blank too; the delimiter after
   the item (a comma or the line end) is taken with it. */
static int32_t nextItem(Buf *b, int isNumber)
{
    b->n = 0;
    bufPut(b, 0);
    b->n = 0;
    int c;
    /* Blanks, and in files line ends, before the item. */
    do {
        c = nextChar();
    } while (c == ' ' || c == '\t' || (in.fnum && (c == '\n' || c == '\r')));
    /* A console line that was read can lack items (they read as 0 or
       empty); the end of the input itself is the end of the file. */
    if (c < 0)
        return in.fnum || in.atEnd ? ZQ_ERR_END_OF_FILE : 0;
    if (c == '"') {
        while ((c = nextChar()) >= 0 && c != '"' && c != '\n')
            bufPut(b, (char)c);
        if (c == '"')
            c = nextChar();
    } else {
        while (c >= 0 && c != ',' && c != '\n' && c != '\r') {
            if (isNumber && (c == ' ' || c == '\t'))
                break;
            bufPut(b, (char)c);
            c = nextChar();
        }
        while (b->n > 0 && (b->p[b->n - 1] == ' ' || b->p[b->n - 1] == '\t'))
            b->p[--b->n] = '\0';
    }
    /* Up to and including the delimiter. */
    while (c == ' ' || c == '\t')
        c = nextChar();
    if (c == '\r') {
        int d = nextChar();
        if (d != '\n')
            unreadChar(d);
    } else if (c != ',' && c != '\n' && c >= 0) {
        /* A blank ended the item: the next one starts here. */
        unreadChar(c);
    }
    return 0;
}

static int32_t readNumberText(Buf *b)
{
    return zq_errSet(nextItem(b, 1));
}


#define INPUT_INT(Name, CType)                          \
    int32_t Name(CType *dst)                            \
    {                                                   \
        Buf b = {0, 0, 0};                              \
        int32_t r = readNumberText(&b);                 \
        *dst = (CType)zq_valIntRounded(b.p, b.n);                      \
        free(b.p);                                      \
        return r;                                       \
    }
INPUT_INT(zq_InputByte, int8_t)
INPUT_INT(zq_InputUbyte, uint8_t)
INPUT_INT(zq_InputShort, int16_t)
INPUT_INT(zq_InputUshort, uint16_t)
INPUT_INT(zq_InputInt, int32_t)
INPUT_INT(zq_InputUint, uint32_t)
INPUT_INT(zq_InputLongint, int64_t)
INPUT_INT(zq_InputUlongint, uint64_t)

int32_t zq_InputSingle(float *dst)
{
    Buf b = {0, 0, 0};
    int32_t r = readNumberText(&b);
    *dst = (float)zq_valText(b.p, b.n);
    free(b.p);
    return r;
}

int32_t zq_InputDouble(double *dst)
{
    Buf b = {0, 0, 0};
    int32_t r = readNumberText(&b);
    *dst = zq_valText(b.p, b.n);
    free(b.p);
    return r;
}

int32_t zq_InputBool(zq_boolean *dst)
{
    Buf b = {0, 0, 0};
    int32_t r = zq_errSet(nextItem(&b, 0));
    *dst = (zq_boolean)zq_VALBOOL(zq_StrAllocTempDescZEx(b.p, (intptr_t)b.n));
    free(b.p);
    return r;
}

int32_t zq_InputString(void *dst, intptr_t dstLen, int32_t fixedFlag)
{
    Buf b = {0, 0, 0};
    int32_t r = zq_errSet(nextItem(&b, 0));
    zq_strStore(dst, dstLen, fixedFlag, b.p, b.n);
    free(b.p);
    return r;
}

int32_t zq_InputWstr(zq_wchar *dst, intptr_t dstChars)
{
    Buf b = {0, 0, 0};
    int32_t r = zq_errSet(nextItem(&b, 0));
    zq_WstrAssignFromA(dst, dstChars, b.p, 0);
    free(b.p);
    return r;
}

/* ---- LINE INPUT ---- */

int32_t zq_LineInput(const ZQSTRING *prompt, void *dst, intptr_t dstLen, int32_t fixedFlag,
                     int32_t questionMark, int32_t newLine)
{
    (void)newLine;
    ZqText t = zq_textOfDesc(prompt);
    showPrompt(t.p, t.n, questionMark);
    zq_textDone(&t);
    Buf b = {0, 0, 0};
    int r = readLine(0, &b);
    lineTyped();
    zq_strStore(dst, dstLen, fixedFlag, b.p, b.n);
    free(b.p);
    return zq_errSet(r < 0 ? ZQ_ERR_END_OF_FILE : 0);
}

int32_t zq_LineInputWstr(const zq_wchar *prompt, zq_wchar *dst, intptr_t dstChars,
                         int32_t questionMark, int32_t newLine)
{
    size_t n;
    char *p = zq_wtoNarrow(prompt ? prompt : (const zq_wchar *)L"", zq_wlen(prompt), &n);
    ZQSTRING *pr = zq_tempTake(p, n, n + 1);
    Buf b = {0, 0, 0};
    ZqText t = zq_textOfDesc(pr);
    showPrompt(t.p, t.n, questionMark);
    zq_textDone(&t);
    (void)newLine;
    int r = readLine(0, &b);
    lineTyped();
    zq_WstrAssignFromA(dst, dstChars, b.p, 0);
    free(b.p);
    return zq_errSet(r < 0 ? ZQ_ERR_END_OF_FILE : 0);
}

int32_t zq_FileLineInput(int32_t fnum, void *dst, intptr_t dstLen, int32_t fixedFlag)
{
    if (fnum != 0 && !zq_fileIsOpen(fnum))
        return zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
    Buf b = {0, 0, 0};
    int r = readLine(fnum, &b);
    zq_strStore(dst, dstLen, fixedFlag, b.p, b.n);
    free(b.p);
    return zq_errSet(r < 0 ? ZQ_ERR_END_OF_FILE : 0);
}

int32_t zq_FileLineInputWstr(int32_t fnum, zq_wchar *dst, intptr_t dstChars)
{
    if (fnum != 0 && !zq_fileIsOpen(fnum))
        return zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
    Buf b = {0, 0, 0};
    int r = readLine(fnum, &b);
    zq_WstrAssignFromA(dst, dstChars, b.p, 0);
    free(b.p);
    return zq_errSet(r < 0 ? ZQ_ERR_END_OF_FILE : 0);
}

/* ---- INPUT$ ---- */

/* count bytes of a file, or keys of the console read without echo. */
static Buf readChars(intptr_t count, int32_t fnum, int32_t *r)
{
    Buf b = {0, 0, 0};
    bufPut(&b, 0);
    b.n = 0;
    *r = 0;
    if (fnum != 0 && !zq_fileIsOpen(fnum)) {
        *r = zq_errSet(ZQ_ERR_BAD_FILE_NUMBER);
        return b;
    }
    struct termios saved, raw;
    int tty = fnum == 0 && isatty(0) && tcgetattr(0, &saved) == 0;
    if (tty) {
        fflush(stdout);
        raw = saved;
        raw.c_lflag &= (tcflag_t) ~(ICANON | ECHO);
        tcsetattr(0, TCSANOW, &raw);
    }
    for (intptr_t i = 0; i < count; i++) {
        int c = zq_fileReadChar(fnum);
        if (c < 0 || c == EOF) {
            *r = zq_errSet(ZQ_ERR_END_OF_FILE);
            break;
        }
        bufPut(&b, (char)c);
    }
    if (tty)
        tcsetattr(0, TCSANOW, &saved);
    return b;
}

ZQSTRING *zq_FileStrInput(intptr_t count, int32_t fnum)
{
    int32_t r;
    Buf b = readChars(count, fnum, &r);
    return zq_tempTake(b.p, b.n, b.cap);
}

zq_wchar *zq_FileWstrInput(intptr_t count, int32_t fnum)
{
    int32_t r;
    Buf b = readChars(count, fnum, &r);
    zq_wchar *w = zq_wfromNarrow(b.p, b.n);
    free(b.p);
    return w;
}
