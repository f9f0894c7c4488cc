/* Conversions between numbers and text: STR and its qb form, VAL and its
   integer forms, HEX, OCT and BIN, MKx and CVx. The texts of numbers come
   from the rules shared with the compiler, so run time prints what compile
   time folds. */
#include <ctype.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "zq-rt.h"

static ZQSTRING *textTemp(const char *buf, int len)
{
    return zq_tempNew(buf, (size_t)len);
}

static zq_wchar *textWide(const char *buf, int len)
{
    return zq_wfromBytes(buf, (size_t)len);
}

#define NUMBER_TO_TEXT(Name, CType, format, qbBlank)                    \
    ZQSTRING *zq_##Name##ToStr(CType v)                                 \
    {                                                                   \
        char buf[ZQ_NUMTEXT_MAX];                                       \
        return textTemp(buf, format);                                   \
    }                                                                   \
    ZQSTRING *zq_##Name##ToStrQB(CType v)                               \
    {                                                                   \
        char buf[ZQ_NUMTEXT_MAX];                                       \
        int len = format;                                               \
        return textTemp(buf, qbBlank ? zq_numTextSignBlank(buf, len) : len); \
    }                                                                   \
    zq_wchar *zq_##Name##ToWstr(CType v)                                \
    {                                                                   \
        char buf[ZQ_NUMTEXT_MAX];                                       \
        return textWide(buf, format);                                   \
    }

NUMBER_TO_TEXT(Int, int32_t, zq_numTextInt(buf, v), 1)
NUMBER_TO_TEXT(UInt, uint32_t, zq_numTextUInt(buf, v), 1)
NUMBER_TO_TEXT(Longint, int64_t, zq_numTextInt(buf, v), 1)
NUMBER_TO_TEXT(ULongint, uint64_t, zq_numTextUInt(buf, v), 1)
NUMBER_TO_TEXT(Float, float, zq_numTextSingle(buf, v), 1)
NUMBER_TO_TEXT(Double, double, zq_numTextDouble(buf, v), 1)

ZQSTRING *zq_BoolToStr(zq_boolean v)
{
    char buf[ZQ_NUMTEXT_MAX];
    return textTemp(buf, zq_numTextBool(buf, v));
}

zq_wchar *zq_BoolToWstr(zq_boolean v)
{
    char buf[ZQ_NUMTEXT_MAX];
    return textWide(buf, zq_numTextBool(buf, v));
}

/* ---- text to numbers ---- */

/* Skips blanks, tabs and line ends before a number. */
static size_t skipBlanks(const char *p, size_t n, size_t i)
{
    while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\r' || p[i] == '\n'))
        i++;
    return i;
}

/* The radix of a "&H", "&O" or "&B" prefix (a bare "&" is octal), with the
   index after it; 0 when there is none. */
static int radixPrefix(const char *p, size_t n, size_t *i)
{
    if (*i >= n || p[*i] != '&')
        return 0;
    size_t j = *i + 1;
    int radix = 8;
    if (j < n) {
        char c = (char)toupper((unsigned char)p[j]);
        if (c == 'H') radix = 16, j++;
        else if (c == 'O') radix = 8, j++;
        else if (c == 'B') radix = 2, j++;
    }
    *i = j;
    return radix;
}

static uint64_t radixDigits(const char *p, size_t n, size_t i, int radix)
{
    uint64_t v = 0;
    for (; i < n; i++) {
        int c = toupper((unsigned char)p[i]), d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        if (d >= radix)
            break;
        v = v * (uint64_t)radix + (uint64_t)d;
    }
    return v;
}

static size_t skipDigits(const char *p, size_t n, size_t i)
{
    while (i < n && isdigit((unsigned char)p[i]))
        i++;
    return i;
}

double zq_valText(const char *p, size_t n)
{
    size_t i = skipBlanks(p, n, 0);
    int radix = radixPrefix(p, n, &i);
    if (radix)
        return (double)(int64_t)radixDigits(p, n, i, radix);
    /* The longest prefix that looks like a number, of any length: sign,
       digits, point, digits, and an exponent with E or D. */
    size_t from = i, end = i;
    if (end < n && (p[end] == '+' || p[end] == '-'))
        end++;
    size_t intEnd = skipDigits(p, n, end), fracEnd = intEnd;
    if (fracEnd < n && p[fracEnd] == '.')
        fracEnd = skipDigits(p, n, fracEnd + 1);
    if (intEnd == end && fracEnd <= intEnd + 1)
        return 0.0;
    end = fracEnd;
    size_t mark = end;
    if (end < n && (p[end] == 'e' || p[end] == 'E' || p[end] == 'd' || p[end] == 'D')) {
        size_t j = end + 1;
        if (j < n && (p[j] == '+' || p[j] == '-'))
            j++;
        size_t expEnd = skipDigits(p, n, j);
        if (expEnd > j)
            end = expEnd;
    }
    /* The C library reads it, a D exponent written as E. */
    char small[128];
    size_t len = end - from;
    char *buf = len < sizeof small ? small : zq_alloc(len + 1);
    memcpy(buf, p + from, len);
    buf[len] = '\0';
    if (end > mark)
        buf[mark - from] = 'e';
    double v = strtod(buf, NULL);
    if (buf != small)
        free(buf);
    return v;
}

/* The integer readers (VALINT, VALUINT, VALLNG, VALULNG, INPUT and READ
   of integers) take decimal text at its exact value: the sign, the digits
   and the point, moved by an E or D exponent; VAL's readers drop the
   fraction, INPUT and READ round it to the nearest integer (a half to the
   even one), as assigning the number would. "9.21e18" is
   9210000000000000000 and "1.8e19" 18000000000000000000 for an unsigned
   reader. A value beyond the range of the result keeps its low bits, as
   converting a wider integer does: the value modulo 2^64 for the 64-bit
   readers ("1e19" as a LONGINT is 10^19 - 2^64, "-1" as a ULONGINT is
   2^64 - 1), the low 32 bits of that for VALINT and VALUINT, and as many as
   the variable holds for INPUT and READ. That is the rule a long run of
   digits without a point follows too. "&H", "&O" and "&B" text gives its
   bits. */
static uint64_t decimalBits(const char *p, size_t n, size_t i, int round)
{
    int neg = 0;
    if (i < n && (p[i] == '+' || p[i] == '-'))
        neg = p[i++] == '-';
    size_t intFrom = i, intEnd = skipDigits(p, n, i), fracFrom = intEnd, fracEnd = intEnd;
    if (intEnd < n && p[intEnd] == '.')
        fracFrom = intEnd + 1, fracEnd = skipDigits(p, n, fracFrom);
    size_t intLen = intEnd - intFrom, total = intLen + (fracEnd - fracFrom);
    if (total == 0)
        return 0;
    int64_t exp = 0;
    size_t j = fracEnd;
    if (j < n && (p[j] == 'e' || p[j] == 'E' || p[j] == 'd' || p[j] == 'D')) {
        size_t k = j + 1;
        int expNeg = 0;
        if (k < n && (p[k] == '+' || p[k] == '-'))
            expNeg = p[k++] == '-';
        /* Beyond a million the exponent leaves nothing of the digits. */
        for (; k < n && isdigit((unsigned char)p[k]); k++)
            if (exp < 1000000)
                exp = exp * 10 + (p[k] - '0');
        if (expNeg)
            exp = -exp;
    }
#define DIGIT_AT(idx) ((idx) < intLen ? p[intFrom + (idx)] : p[fracFrom + (idx) - intLen])
    /* The first "whole" digits make the integer part, then zeros. */
    int64_t whole = (int64_t)intLen + exp;
    uint64_t v = 0;
    size_t upTo = whole <= 0 ? 0 : (uint64_t)whole < total ? (size_t)whole : total;
    for (size_t k = 0; k < upTo; k++)
        v = v * 10 + (uint64_t)(DIGIT_AT(k) - '0');
    /* Ten to the 64th is a multiple of 2^64: past that many zeros nothing
       is left. */
    for (int64_t z = whole - (int64_t)total; z > 0 && v; z--)
        v *= 10;
    if (round && whole >= 0 && (uint64_t)whole < total) {
        size_t first = (size_t)whole;
        char d = DIGIT_AT(first);
        /* More than a half rounds up, exactly a half to the even one. */
        int up = d > '5';
        if (d == '5') {
            up = (int)(v & 1);
            for (size_t k = first + 1; k < total && !up; k++)
                up = DIGIT_AT(k) != '0';
        }
        v += (uint64_t)up;
    }
#undef DIGIT_AT
    return neg ? 0 - v : v;
}

static uint64_t intBits(const char *p, size_t n, int round)
{
    if (!p)
        return 0;
    size_t i = skipBlanks(p, n, 0);
    int radix = radixPrefix(p, n, &i);
    if (radix)
        return radixDigits(p, n, i, radix);
    return decimalBits(p, n, i, round);
}

int64_t zq_valIntText(const char *p, size_t n)
{
    return (int64_t)intBits(p, n, 0);
}

uint64_t zq_valUIntText(const char *p, size_t n)
{
    return intBits(p, n, 0);
}

uint64_t zq_valIntRounded(const char *p, size_t n)
{
    return intBits(p, n, 1);
}

static int boolText(const char *p, size_t n)
{
    size_t i = skipBlanks(p, n, 0);
    if (n - i >= 4 && !strncasecmp(p + i, "true", 4))
        return 1;
    if (n - i >= 5 && !strncasecmp(p + i, "false", 5))
        return 0;
    return zq_valText(p, n) != 0.0;
}

#define VAL_NARROW(Name, CType, expr)                        \
    CType Name(const ZQSTRING *str)                          \
    {                                                        \
        ZqText t = zq_textOfDesc(str);                       \
        CType v = (CType)(expr);                             \
        zq_textDone(&t);                                     \
        return v;                                            \
    }
VAL_NARROW(zq_VAL, double, zq_valText(t.p, t.n))
/* A BOOLEAN result comes back as 0 or 1 in the whole register, so that
   generated code may read either its low byte or all of it: the procedure
   behind the symbol returns an int. */
int32_t zq_valBoolWhole(const ZQSTRING *str) __asm__("zq_VALBOOL");
int32_t zq_wstrValBoolWhole(const zq_wchar *str) __asm__("zq_WstrValBool");
VAL_NARROW(zq_valBoolWhole, int32_t, boolText(t.p, t.n) != 0)
VAL_NARROW(zq_VALINT, int32_t, zq_valIntText(t.p, t.n))
VAL_NARROW(zq_VALUINT, uint32_t, zq_valUIntText(t.p, t.n))
VAL_NARROW(zq_VALLNG, int64_t, zq_valIntText(t.p, t.n))
VAL_NARROW(zq_VALULNG, uint64_t, zq_valUIntText(t.p, t.n))

#define VAL_WIDE(Name, CType, expr)                          \
    CType Name(const zq_wchar *str)                          \
    {                                                        \
        size_t n;                                            \
        char *p = zq_wtoNarrow(str, zq_wlen(str), &n);       \
        CType v = (CType)(expr);                             \
        free(p);                                             \
        return v;                                            \
    }
VAL_WIDE(zq_WstrVal, double, zq_valText(p, n))
VAL_WIDE(zq_wstrValBoolWhole, int32_t, boolText(p, n) != 0)
VAL_WIDE(zq_WstrValInt, int32_t, zq_valIntText(p, n))
VAL_WIDE(zq_WstrValUInt, uint32_t, zq_valUIntText(p, n))
VAL_WIDE(zq_WstrValLng, int64_t, zq_valIntText(p, n))
VAL_WIDE(zq_WstrValULng, uint64_t, zq_valUIntText(p, n))

/* ---- HEX, OCT, BIN ---- */

/* The digits of v in a radix of 2^bits; with digits > 0 exactly that many
   (zero-padded, or the lowest ones). */
static int radixText(char *buf, uint64_t v, int bits, int digits)
{
    char tmp[72];
    int k = 0;
    uint64_t mask = ((uint64_t)1 << bits) - 1;
    do {
        tmp[k++] = "0123456789ABCDEF"[v & mask];
        v >>= bits;
    } while (v && k < 70);
    if (digits > 0) {
        if (digits > 64)
            digits = 64;
        while (k < digits)
            tmp[k++] = '0';
        k = digits;
    }
    for (int i = 0; i < k; i++)
        buf[i] = tmp[k - 1 - i];
    buf[k] = '\0';
    return k;
}

#define RADIX_FUNCS(Narrow, Wide, bits)                                                 \
    ZQSTRING *zq_##Narrow##_b(uint8_t v) { return zq_##Narrow##Ex_l(v, 0); }            \
    ZQSTRING *zq_##Narrow##_s(uint16_t v) { return zq_##Narrow##Ex_l(v, 0); }           \
    ZQSTRING *zq_##Narrow##_i(uint32_t v) { return zq_##Narrow##Ex_l(v, 0); }           \
    ZQSTRING *zq_##Narrow##_l(uint64_t v) { return zq_##Narrow##Ex_l(v, 0); }           \
    ZQSTRING *zq_##Narrow##_p(const void *v) { return zq_##Narrow##Ex_l((uintptr_t)v, 0); } \
    ZQSTRING *zq_##Narrow##Ex_b(uint8_t v, int32_t d) { return zq_##Narrow##Ex_l(v, d); }  \
    ZQSTRING *zq_##Narrow##Ex_s(uint16_t v, int32_t d) { return zq_##Narrow##Ex_l(v, d); } \
    ZQSTRING *zq_##Narrow##Ex_i(uint32_t v, int32_t d) { return zq_##Narrow##Ex_l(v, d); } \
    ZQSTRING *zq_##Narrow##Ex_p(const void *v, int32_t d)                               \
    {                                                                                   \
        return zq_##Narrow##Ex_l((uintptr_t)v, d);                                      \
    }                                                                                   \
    ZQSTRING *zq_##Narrow##Ex_l(uint64_t v, int32_t d)                                  \
    {                                                                                   \
        char buf[72];                                                                   \
        return textTemp(buf, radixText(buf, v, bits, d));                               \
    }                                                                                   \
    zq_wchar *zq_Wstr##Wide##_b(uint8_t v) { return zq_Wstr##Wide##Ex_l(v, 0); }        \
    zq_wchar *zq_Wstr##Wide##_s(uint16_t v) { return zq_Wstr##Wide##Ex_l(v, 0); }       \
    zq_wchar *zq_Wstr##Wide##_i(uint32_t v) { return zq_Wstr##Wide##Ex_l(v, 0); }       \
    zq_wchar *zq_Wstr##Wide##_l(uint64_t v) { return zq_Wstr##Wide##Ex_l(v, 0); }       \
    zq_wchar *zq_Wstr##Wide##_p(const void *v) { return zq_Wstr##Wide##Ex_l((uintptr_t)v, 0); } \
    zq_wchar *zq_Wstr##Wide##Ex_b(uint8_t v, int32_t d) { return zq_Wstr##Wide##Ex_l(v, d); }  \
    zq_wchar *zq_Wstr##Wide##Ex_s(uint16_t v, int32_t d) { return zq_Wstr##Wide##Ex_l(v, d); } \
    zq_wchar *zq_Wstr##Wide##Ex_i(uint32_t v, int32_t d) { return zq_Wstr##Wide##Ex_l(v, d); } \
    zq_wchar *zq_Wstr##Wide##Ex_p(const void *v, int32_t d)                             \
    {                                                                                   \
        return zq_Wstr##Wide##Ex_l((uintptr_t)v, d);                                    \
    }                                                                                   \
    zq_wchar *zq_Wstr##Wide##Ex_l(uint64_t v, int32_t d)                                \
    {                                                                                   \
        char buf[72];                                                                   \
        return textWide(buf, radixText(buf, v, bits, d));                               \
    }

/* Octal digits are three bits wide, which radixText handles the same way. */
RADIX_FUNCS(HEX, Hex, 4)
RADIX_FUNCS(OCT, Oct, 3)
RADIX_FUNCS(BIN, Bin, 1)

/* ---- MKx and CVx ---- */

static ZQSTRING *bytesTemp(uint64_t bits, size_t size)
{
    ZQSTRING *r = zq_tempNew(NULL, size);
    zq_ruleMkBytes((unsigned char *)r->data, bits, size);
    return r;
}

ZQSTRING *zq_MKD(double v)
{
    uint64_t bits;
    memcpy(&bits, &v, 8);
    return bytesTemp(bits, 8);
}

ZQSTRING *zq_MKS(float v)
{
    uint32_t bits;
    memcpy(&bits, &v, 4);
    return bytesTemp(bits, 4);
}

ZQSTRING *zq_MKSHORT(int16_t v) { return bytesTemp((uint16_t)v, 2); }
ZQSTRING *zq_MKI(intptr_t v) { return bytesTemp((uint64_t)(int64_t)v, sizeof(intptr_t)); }
ZQSTRING *zq_MKL(int32_t v) { return bytesTemp((uint32_t)v, 4); }
ZQSTRING *zq_MKLONGINT(int64_t v) { return bytesTemp((uint64_t)v, 8); }

static uint64_t cvBits(const ZQSTRING *str, size_t size)
{
    ZqText t = zq_textOfDesc(str);
    uint64_t bits = zq_ruleCvBits((const unsigned char *)t.p, t.n, size);
    zq_textDone(&t);
    return bits;
}

double zq_CVD(const ZQSTRING *str)
{
    uint64_t bits = cvBits(str, 8);
    double v;
    memcpy(&v, &bits, 8);
    return v;
}

float zq_CVS(const ZQSTRING *str)
{
    uint32_t bits = (uint32_t)cvBits(str, 4);
    float v;
    memcpy(&v, &bits, 4);
    return v;
}

int16_t zq_CVSHORT(const ZQSTRING *str) { return (int16_t)(uint16_t)cvBits(str, 2); }
int32_t zq_CVL(const ZQSTRING *str) { return (int32_t)(uint32_t)cvBits(str, 4); }
int64_t zq_CVLONGINT(const ZQSTRING *str) { return (int64_t)cvBits(str, 8); }

double zq_CVDFROMLONGINT(int64_t v)
{
    double d;
    memcpy(&d, &v, 8);
    return d;
}

float zq_CVSFROML(int32_t v)
{
    float f;
    memcpy(&f, &v, 4);
    return f;
}

int32_t zq_CVLFROMS(float v)
{
    int32_t l;
    memcpy(&l, &v, 4);
    return l;
}

int64_t zq_CVLONGINTFROMD(double v)
{
    int64_t l;
    memcpy(&l, &v, 8);
    return l;
}
