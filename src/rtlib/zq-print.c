/* PRINT, LPRINT and WRITE of every item type, SPC and TAB, and PRINT USING.
   File number 0 is the console, -1 the printer, any other an open file.
   A number is printed with a blank in its sign's place when it is not
   negative, and in the qb dialect (mask bit 0x10) with a blank after it;
   ',' moves to the next zone of 14 columns. */
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "zq-rt.h"

/* Console, printer and file output share one path: a value becomes text in a local buffer or a
   borrowed string, goes out through zq_outWrite, and the mask then decides what follows it. PRINT
   and LPRINT end an item in afterItem, WRITE in writeAfter, which puts a comma where PRINT moves
   to a zone. PRINT USING spreads over several calls that share one per-thread format: an init call
   copies it, item calls walk its fields and start over at its end, and zq_PrintUsingEnd writes the
   remaining literal text and frees it. Numbers for its numeric fields are held as decimal digits
   with a point position, so rounding works on the digits PRINT would show and not on the binary
   value. */
enum { MASK_NEWLINE = 0x1, MASK_ZONE = 0x2, MASK_QB = 0x10 };
#define ZONE_WIDTH 14

static void newLine(int32_t fnum)
{
    zq_outWrite(fnum, "\n", 1);
}

/* What follows an item: the next zone, a new line, or nothing. */
static void afterItem(int32_t fnum, int32_t mask)
{
    /* The zone bit is tested first, so it wins when the newline bit is set as well. */
    if (mask & MASK_ZONE) {
        int col = zq_outColumn(fnum), width = zq_outWidth(fnum);
        /* Columns count from 0, so zones start at 0, 14, 28 and so on. From column 5 the next is
           14; from column 14 it is 28, so an item that ends exactly on a zone start still moves a
           whole zone on. */
        int next = (col / ZONE_WIDTH + 1) * ZONE_WIDTH;
        /* With a width of 80, an item ending at column 65 moves to 70, but one ending at 70 would
           need 84 and gets a new line instead. A width of 0 or less means the line has no limit. */
        if (width > 0 && next >= width) {
            newLine(fnum);
        } else {
            char blanks[ZONE_WIDTH];
            memset(blanks, ' ', sizeof blanks);
            /* The distance next - col is between 1 and ZONE_WIDTH for a column that is not
               negative, so the blanks array is large enough. */
            zq_outWrite(fnum, blanks, (size_t)(next - col));
        }
    } else if (mask & MASK_NEWLINE) {
        newLine(fnum);
    }
}

static void printText(int32_t fnum, const char *p, size_t n, int32_t mask)
{
    zq_outWrite(fnum, p, n);
    afterItem(fnum, mask);
}

/* A number's text, with the blank before a value that is not negative and
   in the qb dialect the blank after it. */
static void printNumber(int32_t fnum, char *buf, int len, int32_t mask)
{
    /* The length is carried along from here on and the text is written by length. The trailing qb
       blank may therefore take the place of the NUL, which ZQ_NUMTEXT_MAX has already made room
       for beside the leading blank. */
    len = zq_numTextSignBlank(buf, len);
    if (mask & MASK_QB)
        buf[len++] = ' ';
    printText(fnum, buf, (size_t)len, mask);
}

static void printWide(int32_t fnum, const zq_wchar *w, int32_t mask)
{
    size_t n;
    /* A null wide string prints as an empty text, yet afterItem still runs for it, so its zone or
       new line is kept. The narrow copy belongs to this function and is freed after the write. */
    char *p = zq_wtoNarrow(w ? w : (const zq_wchar *)L"", zq_wlen(w), &n);
    printText(fnum, p, n, mask);
    free(p);
}

/* Defines one entry point per item type. fnumExpr is pasted in wherever the file number is used,
   so it may be an expression; the bodies pass buf and the length of its text together, and the
   conversion that fills buf is complete before the called function runs. Booleans go through
   printText and so get no sign blank. The string variant releases its text before afterItem, which
   needs just the mask. */
#define PRINT_FAMILY(Kind, fnumExpr)                                                     \
    void zq_##Kind##Void(int32_t fnum, int32_t mask)                                     \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        afterItem(fnumExpr, mask);                                                       \
    }                                                                                    \
    void zq_##Kind##Bool(int32_t fnum, zq_boolean v, int32_t mask)                       \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        char buf[ZQ_NUMTEXT_MAX];                                                        \
        printText(fnumExpr, buf, (size_t)zq_numTextBool(buf, v), mask);                  \
    }                                                                                    \
    void zq_##Kind##Byte(int32_t fnum, int8_t v, int32_t mask)                           \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        char buf[ZQ_NUMTEXT_MAX];                                                        \
        printNumber(fnumExpr, buf, zq_numTextInt(buf, v), mask);                         \
    }                                                                                    \
    void zq_##Kind##UByte(int32_t fnum, uint8_t v, int32_t mask)                         \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        char buf[ZQ_NUMTEXT_MAX];                                                        \
        printNumber(fnumExpr, buf, zq_numTextUInt(buf, v), mask);                        \
    }                                                                                    \
    void zq_##Kind##Short(int32_t fnum, int16_t v, int32_t mask)                         \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        char buf[ZQ_NUMTEXT_MAX];                                                        \
        printNumber(fnumExpr, buf, zq_numTextInt(buf, v), mask);                         \
    }                                                                                    \
    void zq_##Kind##UShort(int32_t fnum, uint16_t v, int32_t mask)                       \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        char buf[ZQ_NUMTEXT_MAX];                                                        \
        printNumber(fnumExpr, buf, zq_numTextUInt(buf, v), mask);                        \
    }                                                                                    \
    void zq_##Kind##Int(int32_t fnum, int32_t v, int32_t mask)                           \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        char buf[ZQ_NUMTEXT_MAX];                                                        \
        printNumber(fnumExpr, buf, zq_numTextInt(buf, v), mask);                         \
    }                                                                                    \
    void zq_##Kind##UInt(int32_t fnum, uint32_t v, int32_t mask)                         \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        char buf[ZQ_NUMTEXT_MAX];                                                        \
        printNumber(fnumExpr, buf, zq_numTextUInt(buf, v), mask);                        \
    }                                                                                    \
    void zq_##Kind##Longint(int32_t fnum, int64_t v, int32_t mask)                       \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        char buf[ZQ_NUMTEXT_MAX];                                                        \
        printNumber(fnumExpr, buf, zq_numTextInt(buf, v), mask);                         \
    }                                                                                    \
    void zq_##Kind##ULongint(int32_t fnum, uint64_t v, int32_t mask)                     \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        char buf[ZQ_NUMTEXT_MAX];                                                        \
        printNumber(fnumExpr, buf, zq_numTextUInt(buf, v), mask);                        \
    }                                                                                    \
    void zq_##Kind##Single(int32_t fnum, float v, int32_t mask)                          \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        char buf[ZQ_NUMTEXT_MAX];                                                        \
        printNumber(fnumExpr, buf, zq_numTextSingle(buf, v), mask);                      \
    }                                                                                    \
    void zq_##Kind##Double(int32_t fnum, double v, int32_t mask)                         \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        char buf[ZQ_NUMTEXT_MAX];                                                        \
        printNumber(fnumExpr, buf, zq_numTextDouble(buf, v), mask);                      \
    }                                                                                    \
    void zq_##Kind##String(int32_t fnum, const ZQSTRING *s, int32_t mask)                \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        ZqText t = zq_textOfDesc(s);                                                     \
        zq_outWrite(fnumExpr, t.p, t.n);                                                 \
        zq_textDone(&t);                                                                 \
        afterItem(fnumExpr, mask);                                                       \
    }                                                                                    \
    void zq_##Kind##Wstr(int32_t fnum, const zq_wchar *s, int32_t mask)                  \
    {                                                                                    \
        PRINT_GUARD(mask & MASK_NEWLINE);                                                \
        printWide(fnumExpr, s, mask);                                                    \
    }

PRINT_FAMILY(Print, fnum)
/* LPRINT goes to the printer whatever number it is given. */
PRINT_FAMILY(LPrint, (fnum = -1))

void zq_PrintSPC(int32_t fnum, intptr_t count)
{
    /* A count of 0 or less writes nothing, which zq_PrintTab relies on when the column is already
       right. Larger counts go out in runs of up to 64 blanks: 150 is written as 64, 64 and 22. */
    PRINT_GUARD(0);
    char blanks[64];
    memset(blanks, ' ', sizeof blanks);
    while (count > 0) {
        size_t k = count > 64 ? 64 : (size_t)count;
        zq_outWrite(fnum, blanks, k);
        count -= (intptr_t)k;
    }
}

/* Moves to a 1-based column, while zq_outColumn counts from 0; this is why column - 1 is compared
   and subtracted below. */
void zq_PrintTab(int32_t fnum, int32_t column)
{
    PRINT_GUARD(0);
    int width = zq_outWidth(fnum);
    if (column < 1)
        column = 1;
    /* A column beyond the width wraps around: with width 80, column 85 becomes 84 % 80 + 1 = 5,
       and column 160 becomes 80 and not 0. */
    if (width > 0 && column > width)
        column = (column - 1) % width + 1;
    int col = zq_outColumn(fnum);
    /* Output cannot move back, so a position already passed is reached on the next line. Being
       exactly at column - 1 is no reason for a new line; the count below is then 0. */
    if (col > column - 1) {
        newLine(fnum);
        col = 0;
    }
    zq_PrintSPC(fnum, column - 1 - col);
}

/* ---- WRITE: numbers without blanks, texts in quotes, commas between ---- */

static void writeAfter(int32_t fnum, int32_t mask)
{
    /* As in afterItem the zone bit comes first, so an item that carries both bits is followed by a
       comma and no new line. */
    if (mask & MASK_ZONE)
        zq_outWrite(fnum, ",", 1);
    else if (mask & MASK_NEWLINE)
        newLine(fnum);
}

static void writeText(int32_t fnum, const char *p, size_t n, int32_t mask)
{
    zq_outWrite(fnum, p, n);
    writeAfter(fnum, mask);
}

static void writeQuoted(int32_t fnum, const char *p, size_t n, int32_t mask)
{
    zq_outWrite(fnum, "\"", 1);
    zq_outWrite(fnum, p, n);
    zq_outWrite(fnum, "\"", 1);
    writeAfter(fnum, mask);
}

/* The format argument is an expression that names buf and v. It is expanded inside the function,
   where both are in scope, fills buf and yields the length to write. */
#define WRITE_NUMBER(Word, CType, format)                             \
    void zq_Write##Word(int32_t fnum, CType v, int32_t mask)          \
    {                                                                 \
        PRINT_GUARD(mask & MASK_NEWLINE);                             \
        char buf[ZQ_NUMTEXT_MAX];                                     \
        writeText(fnum, buf, (size_t)format, mask);                   \
    }

/* Unlike the other WRITE functions this one ignores the zone bit, so an empty item adds no comma. */
void zq_WriteVoid(int32_t fnum, int32_t mask)
{
    PRINT_GUARD(mask & MASK_NEWLINE);
    if (mask & MASK_NEWLINE)
        newLine(fnum);
}
WRITE_NUMBER(Bool, zq_boolean, zq_numTextBool(buf, v))
WRITE_NUMBER(Byte, int8_t, zq_numTextInt(buf, v))
WRITE_NUMBER(UByte, uint8_t, zq_numTextUInt(buf, v))
WRITE_NUMBER(Short, int16_t, zq_numTextInt(buf, v))
WRITE_NUMBER(UShort, uint16_t, zq_numTextUInt(buf, v))
WRITE_NUMBER(Int, int32_t, zq_numTextInt(buf, v))
WRITE_NUMBER(UInt, uint32_t, zq_numTextUInt(buf, v))
WRITE_NUMBER(Longint, int64_t, zq_numTextInt(buf, v))
WRITE_NUMBER(ULongint, uint64_t, zq_numTextUInt(buf, v))
WRITE_NUMBER(Single, float, zq_numTextSingle(buf, v))
WRITE_NUMBER(Double, double, zq_numTextDouble(buf, v))

void zq_WriteString(int32_t fnum, const ZQSTRING *s, int32_t mask)
{
    PRINT_GUARD(mask & MASK_NEWLINE);
    ZqText t = zq_textOfDesc(s);
    writeQuoted(fnum, t.p, t.n, mask);
    zq_textDone(&t);
}

void zq_WriteWstr(int32_t fnum, const zq_wchar *s, int32_t mask)
{
    PRINT_GUARD(mask & MASK_NEWLINE);
    size_t n;
    /* A null string is written as an empty text and so still appears as a pair of quotes. */
    char *p = zq_wtoNarrow(s ? s : (const zq_wchar *)L"", zq_wlen(s), &n);
    writeQuoted(fnum, p, n, mask);
    free(p);
}

/* ---- PRINT USING ---- */

/* The format of the statement being printed and where in it the next
   field is looked for. */
typedef struct UsingState {
    /* Owned by this state and allocated with zq_alloc; null means that no format is set, which
       usingItem reports as an illegal call. */
    char *fmt;
    /* pos is where the search for the next field begins. 0 means that no field has been used yet,
       and len that the format is used up; usingItem and zq_PrintUsingEnd both depend on these two
       values. */
    size_t len, pos;
    int32_t fnum;
} UsingState;

/* One state per thread, so threads that print with formats at the same time do not move each
   other's position. */
static ZQ_TLS UsingState usingState;

static int32_t usingInit(const ZQSTRING *format)
{
    ZqText t = zq_textOfDesc(format);
    /* A format left by a statement that did not reach zq_PrintUsingEnd is released here, so
       starting a new one does not leak it. The new text is copied because it must outlive
       zq_textDone and last through the item calls. */
    free(usingState.fmt);
    usingState.fmt = zq_alloc(t.n + 1);
    memcpy(usingState.fmt, t.p, t.n);
    usingState.fmt[t.n] = '\0';
    usingState.len = t.n;
    usingState.pos = 0;
    zq_textDone(&t);
    return 0;
}

/* Releases the calling thread's format. Clearing the whole state leaves a null pointer, so a
   second call frees nothing twice and a later item finds no format. */
void zq_printThreadEnd(void)
{
    free(usingState.fmt);
    memset(&usingState, 0, sizeof usingState);
}

int32_t zq_PrintUsingInit(const ZQSTRING *format)
{
    PRINT_GUARD(0);
    return usingInit(format);
}

int32_t zq_LPrintUsingInit(const ZQSTRING *format)
{
    PRINT_GUARD(0);
    return usingInit(format);
}

enum { FIELD_NONE, FIELD_STRING, FIELD_NUMBER };

/* A field as nextField read it. The members it does not set stay 0, which stands for "absent" in
   the numeric options. */
typedef struct UsingField {
    int kind;
    /* end is one past the last character, so end - start is the printed width and end is also
       where the next search begins. */
    size_t start, end;  /* the field's place in the format */
    int strChars;       /* string field: characters, -1 the whole text */
    /* intDigits counts character places before the point and so includes commas and the places
       given by '**' or '$$'. trailSign is 1 for '+' and 2 for '-'; expChars is 0, 4 or 5, the
       number of '^'. */
    int intDigits, fracDigits, point, commas, leadPlus, trailSign, stars, dollar, expChars;
} UsingField;

/* Whether a numeric field starts at i. */
static int numberStarts(const char *f, size_t n, size_t i)
{
    /* Characters beyond the end read as 0 and match nothing, so a lone '+', '*', '$' or '.' at the
       end of the format stays literal text. A '+' counts as part of a field just when one of the
       numeric openings follows it. */
    char c = f[i], d = i + 1 < n ? f[i + 1] : 0, e = i + 2 < n ? f[i + 2] : 0;
    if (c == '#')
        return 1;
    if (c == '.' && d == '#')
        return 1;
    if ((c == '*' && d == '*') || (c == '$' && d == '$'))
        return 1;
    if (c == '+' && (d == '#' || (d == '.' && e == '#') || (d == '*' && e == '*') ||
                     (d == '$' && e == '$')))
        return 1;
    return 0;
}

/* Finds the next field at or after pos; literal text before it is written. */
static UsingField nextField(int32_t fnum, int write)
{
    UsingField fld;
    memset(&fld, 0, sizeof fld);
    const char *f = usingState.fmt;
    size_t n = usingState.len, i = usingState.pos;
    while (i < n) {
        char c = f[i];
        /* An underscore makes the next character literal: "_#" writes '#' and starts no field. An
           underscore that ends the format has nothing to protect and is written as itself. */
        if (c == '_' && i + 1 < n) {
            if (write)
                zq_outWrite(fnum, f + i + 1, 1);
            i += 2;
            continue;
        }
        if (c == '!' || c == '&') {
            fld.kind = FIELD_STRING;
            fld.start = i;
            fld.end = i + 1;
            fld.strChars = c == '!' ? 1 : -1;
            return fld;
        }
        if (c == '\\') {
            /* The field's width counts both backslashes, so two blanks between them give 4
               characters and none give 2. Without a closing backslash the first one falls through
               and is written as literal text. */
            size_t j = i + 1;
            while (j < n && f[j] == ' ')
                j++;
            if (j < n && f[j] == '\\') {
                fld.kind = FIELD_STRING;
                fld.start = i;
                fld.end = j + 1;
                fld.strChars = (int)(j - i + 1);
                return fld;
            }
        }
        if (numberStarts(f, n, i)) {
            fld.kind = FIELD_NUMBER;
            fld.start = i;
            if (f[i] == '+')
                fld.leadPlus = 1, i++;
            /* '**' supplies two places and '$$' one, as the other is taken by the '$' sign itself.
               The tests follow the '+' step because a leading plus may stand before either of
               them. */
            if (i + 1 < n && f[i] == '*' && f[i + 1] == '*') {
                fld.stars = 1, fld.intDigits += 2, i += 2;
                if (i < n && f[i] == '$')
                    fld.dollar = 1, i++;
            } else if (i + 1 < n && f[i] == '$' && f[i + 1] == '$') {
                fld.dollar = 1, fld.intDigits += 1, i += 2;
            }
            /* A comma anywhere in this run turns on thousands separators and also widens the field
               by one. A comma directly after the last '#' therefore belongs to the field and is
               not literal text. */
            while (i < n && (f[i] == '#' || f[i] == ',')) {
                if (f[i] == ',')
                    fld.commas = 1;
                fld.intDigits++;
                i++;
            }
            if (i < n && f[i] == '.') {
                fld.point = 1;
                i++;
                while (i < n && f[i] == '#')
                    fld.fracDigits++, i++;
            }
            /* Four '^' are needed for the exponent form; fewer are left as literal text. A fifth
               asks for a three-digit exponent. */
            if (i + 3 < n + 0 && strncmp(f + i, "^^^^", 4) == 0) {
                fld.expChars = 4;
                i += 4;
                if (i < n && f[i] == '^')
                    fld.expChars = 5, i++;
            }
            /* A sign after the digits belongs to the field just when there was no leading '+'. In
               "+##-" the '-' is thus left for the literal text. */
            if (!fld.leadPlus && i < n && (f[i] == '+' || f[i] == '-'))
                fld.trailSign = f[i] == '+' ? 1 : 2, i++;
            fld.end = i;
            return fld;
        }
        if (write)
            zq_outWrite(fnum, f + i, 1);
        i++;
    }
    fld.kind = FIELD_NONE;
    fld.start = fld.end = n;
    return fld;
}

static void usingString(int32_t fnum, const UsingField *fld, const char *p, size_t n)
{
    if (fld->strChars < 0) {
        zq_outWrite(fnum, p, n);
        return;
    }
    /* A text is cut or padded on the right to the width: "abcdef" in a field of 4 gives "abcd",
       and "ab" gives "ab" and two blanks. */
    size_t k = (size_t)fld->strChars;
    zq_outWrite(fnum, p, n < k ? n : k);
    if (n < k)
        zq_PrintSPC(fnum, (intptr_t)(k - n));
}

/* Writes count copies of c. */
static void writeRepeated(int32_t fnum, char c, size_t count)
{
    char run[64];
    memset(run, c, sizeof run);
    while (count) {
        size_t k = count < sizeof run ? count : sizeof run;
        zq_outWrite(fnum, run, k);
        count -= k;
    }
}

/* A number for a numeric field, as the decimal digits PRINT shows for
   it: a double's 16 significant digits, a single's 7, every digit of a
   64-bit integer. value = 0.d[0]d[1]... * 10^pos; no digits is 0, and a
   value that is no number keeps its C text in d. Its sign is apart. */
typedef struct UsingValue {
    int neg, finite;
    char d[24];
    int len, pos;
} UsingValue;

static void valueOfInteger(UsingValue *v, int neg, uint64_t mag)
{
    v->neg = neg;
    v->finite = 1;
    /* Zero becomes no digits at all, the form that the rounding and layout functions test for. For
       other values the point lies behind the last digit, so pos equals the digit count. */
    v->len = mag ? snprintf(v->d, sizeof v->d, "%llu", (unsigned long long)mag) : 0;
    v->pos = v->len;
}

static void valueOfFloat(UsingValue *v, double d, int significant)
{
    v->neg = d < 0;
    v->finite = isfinite(d) != 0;
    v->len = v->pos = 0;
    double a = fabs(d);
    if (!v->finite) {
        snprintf(v->d, sizeof v->d, "%f", a);
        return;
    }
    if (a == 0)
        return;
    char text[48];
    /* The exponent format gives one digit before the point, so significant - 1 decimals yield the
       wanted number of digits. 1234.5 as a double gives "1.234500000000000e+03". */
    snprintf(text, sizeof text, "%.*e", significant - 1, a);
    const char *p = text;
    for (; *p && *p != 'e'; p++)
        if (*p != '.')
            v->d[v->len++] = *p;
    /* The text has its point after the first digit, while the stored form has it before, hence the
       + 1: e+03 becomes pos 4. Trailing zeros are then dropped, as digitAt supplies them again. */
    v->pos = atoi(p + 1) + 1;
    while (v->len > 0 && v->d[v->len - 1] == '0')
        v->len--;
}

/* Keeps the first keep digits, half away from zero: a carry out of the
   first digit makes one digit more in front. */
static void roundDigits(UsingValue *v, int keep)
{
    /* Having no more digits than asked for means there is nothing to round; the missing places
       read as zeros later. A negative keep means that the value lies more than one place below the
       last one shown, so it becomes zero. */
    if (!v->finite || keep >= v->len)
        return;
    if (keep < 0) {
        v->len = 0;
        return;
    }
    /* keep may be 0 here: 0.5 without decimals has digits "5" and pos 0, rounds up with no digit
       kept, and becomes "1" with pos 1, the value 1. */
    int up = v->d[keep] >= '5';
    v->len = keep;
    if (up) {
        /* Nines at the end of the kept digits turn to zeros and are simply cut off. "1296" kept to
           3 digits becomes "13". If all are nines, as in 9.96 to one decimal (digits "996", pos 1,
           keep 2), the result is "1" with pos 2, which is 10. */
        int i = keep - 1;
        while (i >= 0 && v->d[i] == '9')
            i--;
        if (i < 0) {
            v->d[0] = '1';
            v->len = 1;
            v->pos++;
        } else {
            v->d[i]++;
            v->len = i + 1;
        }
    }
    while (v->len > 0 && v->d[v->len - 1] == '0')
        v->len--;
}

static char digitAt(const UsingValue *v, int i)
{
    /* Positions before the first digit or after the last are zeros of the number, so callers may
       ask for places on either side without a check. */
    return i >= 0 && i < v->len ? v->d[i] : '0';
}

/* The magnitude with frac decimals (no point without them). */
static void valueFixed(char *out, size_t size, int frac, const UsingValue *src)
{
    if (!src->finite) {
        snprintf(out, size, "%s", src->d);
        return;
    }
    /* Rounding changes the digits, so it works on a copy and the caller's value stays intact. pos
       + frac is the count of digits from the first one down to the last decimal shown; for
       1234.567 with 2 decimals it is 6, giving "1234.57". */
    UsingValue v = *src;
    roundDigits(&v, v.pos + frac);
    size_t k = 0;
    /* A value below 1 still gets one integer digit, '0'. For 0.05 with two decimals the fraction
       reads positions -1 and 0, which gives "0.05". */
    int intLen = v.len && v.pos > 0 ? v.pos : 1;
    for (int i = 0; i < intLen && k + 1 < size; i++)
        out[k++] = v.len && v.pos > 0 ? digitAt(&v, i) : '0';
    for (int i = 0; i < frac && k + 2 < size; i++) {
        if (i == 0)
            out[k++] = '.';
        out[k++] = v.len ? digitAt(&v, v.pos + i) : '0';
    }
    out[k] = '\0';
}

/* The mantissa of the exponent form, intDigits before its point (none:
   "0.xx") and frac after it, and the exponent that goes with it. */
static int valueScaled(char *out, size_t size, int intDigits, int frac, const UsingValue *src)
{
    if (!src->finite) {
        snprintf(out, size, "%s", src->d);
        return 0;
    }
    UsingValue v = *src;
    int keep = intDigits + frac; /* significant digits shown */
    roundDigits(&v, keep);
    /* Taken after rounding, since a carry may have raised pos. 1234 with one integer digit and two
       decimals keeps "123", and the exponent is 4 - 1 = 3, so the result reads 1.23 and 3. Zero
       gets exponent 0. */
    int e = v.len ? v.pos - intDigits : 0;
    size_t k = 0;
    if (intDigits == 0)
        out[k++] = '0';
    for (int i = 0; i < keep && k + 2 < size; i++) {
        if (i == intDigits)
            out[k++] = '.';
        out[k++] = digitAt(&v, i);
    }
    out[k] = '\0';
    return e;
}

/* A number in a numeric field: the digits rounded to the field's
   decimals, thousands separators, the sign where the field puts it, '*'
   or blank filling, a floating '$', or the exponent form; '%' in front of
   a number too wide for its field. */
static void usingNumber(int32_t fnum, const UsingField *fld, const UsingValue *v)
{
    enum { MAX_FRAC = 64 };
    char digits[512], body[800];
    int neg = v->neg;
    int frac = fld->fracDigits < MAX_FRAC ? fld->fracDigits : MAX_FRAC;
    /* Without a sign of its own in the format, a field gives the sign one of its places before the
       digits. */
    int signInside = !fld->leadPlus && !fld->trailSign;
    size_t bk = 0;
    if (fld->expChars) {
        /* The place for the sign is taken from the digits, so "##.##^^^^" shows 1234 as a blank
           and "1.23E+03". The limit of 20, with MAX_FRAC for the decimals, keeps the mantissa well
           inside its buffer. */
        int intDigits = fld->intDigits - (signInside ? 1 : 0);
        if (intDigits < 0)
            intDigits = 0;
        if (intDigits > 20)
            intDigits = 20;
        int e = valueScaled(digits, sizeof digits, intDigits, frac, v);
        /* With no integer places the mantissa starts at its point: "0.12" becomes ".12". Moving
           strlen(digits) bytes from the second character takes the NUL along. */
        if (intDigits == 0 && digits[0] == '0')
            memmove(digits, digits + 1, strlen(digits));
        if (!fld->point) {
            char *dot = strchr(digits, '.');
            if (dot)
                *dot = '\0';
        } else if (!frac) {
            strcat(digits, ".");
        }
        if (fld->leadPlus)
            body[bk++] = neg ? '-' : '+';
        else if (signInside)
            body[bk++] = neg ? '-' : ' ';
        bk += (size_t)snprintf(body + bk, sizeof body - bk, "%s", digits);
        bk += (size_t)snprintf(body + bk, sizeof body - bk,
                               fld->expChars == 5 ? "E%+04d" : "E%+03d", e);
        zq_outWrite(fnum, body, bk);
    } else {
        valueFixed(digits, sizeof digits, frac, v);
        /* A field ending in its point prints the point. */
        if (fld->point && !frac)
            strcat(digits, ".");
        /* No leading zero when the field has no room for one. */
        int room = fld->intDigits - (fld->dollar ? 1 : 0);
        if (room <= 0 && digits[0] == '0' && digits[1] == '.')
            memmove(digits, digits + 1, strlen(digits));
        /* A negative value that rounds to zero loses its minus: -0.001 in "##.##" leaves the
           digits "0.00", and no sign is wanted there. This has to come before the sign is placed;
           the trailing sign at the end uses the same flag. */
        if (neg && strspn(digits, "0.") == strlen(digits))
            neg = 0;
        char *dot = strchr(digits, '.');
        size_t intLen = dot ? (size_t)(dot - digits) : strlen(digits);
        if (neg && signInside)
            body[bk++] = '-';
        else if (fld->leadPlus)
            body[bk++] = neg ? '-' : '+';
        if (fld->dollar)
            body[bk++] = '$';
        for (size_t i = 0; i < intLen; i++) {
            /* Separators are counted from the right: for 1234567 the remaining lengths 6 and 3 get
               a comma in front, giving "1,234,567". */
            if (fld->commas && i > 0 && (intLen - i) % 3 == 0)
                body[bk++] = ',';
            body[bk++] = digits[i];
        }
        if (dot)
            bk += (size_t)snprintf(body + bk, sizeof body - bk, "%s", dot);
        /* The trailing sign is written after the body, so its place is not part of the width to
           fill. In "$$###.##" the value 12.5 makes "$12.50", 6 of 8 places, and two blanks go in
           front. A body that is too wide is written in full behind the '%', not cut. */
        size_t fieldLen = fld->end - fld->start - (fld->trailSign ? 1 : 0);
        if (bk > fieldLen)
            zq_outWrite(fnum, "%", 1);
        else
            writeRepeated(fnum, fld->stars ? '*' : ' ', fieldLen - bk);
        zq_outWrite(fnum, body, bk);
    }
    if (fld->trailSign == 1)
        zq_outWrite(fnum, neg ? "-" : "+", 1);
    else if (fld->trailSign == 2)
        zq_outWrite(fnum, neg ? "-" : " ", 1);
}

/* One item: the literal text up to its field, the field; after the last
   item the literal text up to the next field and the new line. */
static int32_t usingItem(int32_t fnum, const UsingValue *v, const char *p, size_t n,
                         int32_t mask)
{
    PRINT_GUARD(mask & MASK_NEWLINE);
    if (!usingState.fmt)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    /* Kept before the search to tell a format that is already in use from one just begun;
       nextField finding nothing means "start over" just in the first case. That first search has
       by then written the literal text behind the last field. */
    size_t from = usingState.pos;
    UsingField fld = nextField(fnum, 1);
    if (fld.kind == FIELD_NONE && from > 0) {
        /* Past the last field: the format starts over. A format without
           any field has just been written whole, and is written once. */
        usingState.pos = 0;
        fld = nextField(fnum, 1);
    }
    if (fld.kind == FIELD_NONE) {
        zq_outWrite(fnum, p, n);
    } else if (fld.kind == FIELD_STRING || !v) {
        if (fld.kind == FIELD_STRING)
            usingString(fnum, &fld, p, n);
        else
            zq_outWrite(fnum, p, n);
    } else {
        usingNumber(fnum, &fld, v);
    }
    usingState.pos = fld.end;
    if (mask & MASK_NEWLINE) {
        nextField(fnum, 1);
        newLine(fnum);
        /* The literal text behind the field has just been written. Marking the format as used up
           keeps zq_PrintUsingEnd from writing it again, and makes a further item start from the
           beginning. */
        usingState.pos = usingState.len;
    }
    return 0;
}

int32_t zq_PrintUsingStr(int32_t fnum, const ZQSTRING *s, int32_t mask)
{
    ZqText t = zq_textOfDesc(s);
    /* The result is held so that the text can be released whether the item was printed or failed. */
    int32_t r = usingItem(fnum, NULL, t.p, t.n, mask);
    zq_textDone(&t);
    return r;
}

int32_t zq_PrintUsingWstr(int32_t fnum, const zq_wchar *s, int32_t mask)
{
    size_t n;
    char *p = zq_wtoNarrow(s ? s : (const zq_wchar *)L"", zq_wlen(s), &n);
    int32_t r = usingItem(fnum, NULL, p, n, mask);
    free(p);
    return r;
}

static int32_t usingFloat(int32_t fnum, double d, int significant, const char *text, int len,
                          int32_t mask)
{
    UsingValue v;
    valueOfFloat(&v, d, significant);
    return usingItem(fnum, &v, text, (size_t)len, mask);
}

static int32_t usingInteger(int32_t fnum, int neg, uint64_t mag, const char *text, int len,
                            int32_t mask)
{
    UsingValue v;
    valueOfInteger(&v, neg, mag);
    return usingItem(fnum, &v, text, (size_t)len, mask);
}

int32_t zq_PrintUsingSingle(int32_t fnum, float v, int32_t mask)
{
    char buf[ZQ_NUMTEXT_MAX];
    return usingFloat(fnum, v, ZQ_NUMTEXT_SINGLE_DIGITS, buf, zq_numTextSingle(buf, v), mask);
}

int32_t zq_PrintUsingDouble(int32_t fnum, double v, int32_t mask)
{
    char buf[ZQ_NUMTEXT_MAX];
    return usingFloat(fnum, v, ZQ_NUMTEXT_DOUBLE_DIGITS, buf, zq_numTextDouble(buf, v), mask);
}

int32_t zq_PrintUsingLongint(int32_t fnum, int64_t v, int32_t mask)
{
    char buf[ZQ_NUMTEXT_MAX];
    /* Negating in unsigned arithmetic also works for the smallest value, whose magnitude
       9223372036854775808 does not fit in int64_t. */
    uint64_t mag = v < 0 ? 0 - (uint64_t)v : (uint64_t)v;
    return usingInteger(fnum, v < 0, mag, buf, zq_numTextInt(buf, v), mask);
}

int32_t zq_PrintUsingULongint(int32_t fnum, uint64_t v, int32_t mask)
{
    char buf[ZQ_NUMTEXT_MAX];
    return usingInteger(fnum, 0, v, buf, zq_numTextUInt(buf, v), mask);
}

int32_t zq_PrintUsingBoolean(int32_t fnum, zq_boolean v, int32_t mask)
{
    char buf[ZQ_NUMTEXT_MAX];
    /* Passed without a UsingValue, so a boolean is treated as text: "true" or "false" also appears
       whole in a numeric field. */
    return usingItem(fnum, NULL, buf, (size_t)zq_numTextBool(buf, v), mask);
}

/* A statement ending in ';' or ',' leaves its line open after the
   literal text that follows its last field. */
int32_t zq_PrintUsingEnd(int32_t fnum)
{
    PRINT_GUARD(1);
    /* At pos 0 no item has used a field, and at len the text has been written already, so both
       leave nothing to do. Freeing the format and clearing the pointer makes an item call after
       the statement's end fail until a new init call. */
    if (usingState.fmt && usingState.pos > 0 && usingState.pos < usingState.len)
        nextField(fnum, 1);
    free(usingState.fmt);
    usingState.fmt = NULL;
    usingState.len = usingState.pos = 0;
    return 0;
}
