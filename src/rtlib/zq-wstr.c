/* Wide strings: NUL-terminated buffers of 4-byte characters. A wide result
   is a new heap buffer the caller releases with zq_WstrDelete; wide
   arguments are never freed by the procedure that receives them. A
   destination size in characters counts the NUL (0: size unknown). Narrow
   text becomes wide as UTF-8 where it is valid and byte by byte elsewhere;
   wide text becomes narrow as UTF-8. */
#include <ctype.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <wctype.h>

#include "zq-rt.h"

/* Converts, copies, searches and edits wide strings, finding each length by scanning for the NUL.
   Text arriving from narrow strings goes through zq_wfromNarrow and leaves through zq_wtoNarrow.
   Functions that return new text build it in a buffer from zq_wnew, while those that fill a
   caller's buffer mostly go through wstore, which cuts the text to the destination's size. Null
   sources are read as this shared empty string by way of orEmpty, so it must never be freed or
   written. */
static const zq_wchar emptyWide[1] = {0};

/* Null counts as length 0, which lets callers measure an argument before they replace null by the
   empty string. */
size_t zq_wlen(const zq_wchar *s)
{
    size_t n = 0;
    if (s)
        while (s[n])
            n++;
    return n;
}

static const zq_wchar *orEmpty(const zq_wchar *s)
{
    return s ? s : emptyWide;
}

/* The block must hold chars + 1 elements, since w[chars] is written. Ending it at both ends makes
   it a valid empty string at once and keeps a terminator at full length; the characters between
   are left for the caller to fill. */
zq_wchar *zq_wnew(size_t chars)
{
    zq_wchar *w = zq_alloc(zq_allocBytes(chars, sizeof(zq_wchar), sizeof(zq_wchar)));
    w[0] = 0;
    w[chars] = 0;
    return w;
}

static zq_wchar *wcopy(const zq_wchar *p, size_t n)
{
    zq_wchar *w = zq_wnew(n);
    if (n)
        memcpy(w, p, n * sizeof(zq_wchar));
    w[n] = 0;
    return w;
}

zq_wchar *zq_wfromBytes(const char *p, size_t n)
{
    zq_wchar *w = zq_wnew(n);
    /* The cast keeps bytes from 0x80 up positive: 0xE9 becomes 0xE9, not a sign-extended
       0xFFFFFFE9. */
    for (size_t i = 0; i < n; i++)
        w[i] = (unsigned char)p[i];
    w[n] = 0;
    return w;
}

/* The length of a valid UTF-8 sequence at p (with its code in *c), or 0. */
static int utf8Decode(const unsigned char *p, size_t n, uint32_t *c)
{
    if (n == 0)
        return 0;
    if (p[0] < 0x80) {
        *c = p[0];
        return 1;
    }
    /* Lead bytes 0x80 to 0xC1 give 0: they are continuation bytes or could only start overlong
       pairs. Bytes from 0xF5 up fall through to 3 here and are turned down by the next test. */
    int len = p[0] >= 0xF0 && p[0] < 0xF5 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 ? 2 : 0;
    if (!len || (size_t)len > n || (len == 3 && p[0] >= 0xF0))
        return 0;
    /* The mask keeps the payload bits of the lead byte. For E2 82 AC, len is 3 and the mask 0x0F,
       so v goes from 2 to 0x82 to 0x20AC. */
    uint32_t v = p[0] & (0x7F >> len);
    for (int i = 1; i < len; i++) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    /* Rejects overlong forms, codes past 0x10FFFF and surrogates. E0 9F BF, for example, decodes
       to 0x7FF, which fits in two bytes. Two-byte forms need no such test because the lead starts
       at 0xC2. */
    if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
        (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    *c = v;
    return len;
}

/* One wide character per input byte is always enough room, as each step reads at least one byte
   and writes one character. A bad byte is taken by itself and decoding resumes at the next: C3 A9
   gives the single character 0xE9, and so does a lone E9. */
zq_wchar *zq_wfromNarrow(const char *p, size_t n)
{
    zq_wchar *w = zq_wnew(n);
    size_t k = 0;
    for (size_t i = 0; i < n;) {
        uint32_t c;
        int len = utf8Decode((const unsigned char *)p + i, n - i, &c);
        if (len == 0) {
            c = (unsigned char)p[i];
            len = 1;
        }
        w[k++] = c;
        i += (size_t)len;
    }
    w[k] = 0;
    return w;
}

/* Returns the number of bytes written, at most four, and adds no NUL, so out needs room for four.
   0x20AC takes the three-byte branch and gives E2 82 AC. */
int zq_utf8Encode(uint32_t c, char *out)
{
    if (c < 0x80) {
        out[0] = (char)c;
        return 1;
    }
    if (c < 0x800) {
        out[0] = (char)(0xC0 | (c >> 6));
        out[1] = (char)(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = (char)(0xE0 | (c >> 12));
        out[1] = (char)(0x80 | ((c >> 6) & 0x3F));
        out[2] = (char)(0x80 | (c & 0x3F));
        return 3;
    }
    if (c > 0x10FFFF)
        c = 0xFFFD;
    out[0] = (char)(0xF0 | (c >> 18));
    out[1] = (char)(0x80 | ((c >> 12) & 0x3F));
    out[2] = (char)(0x80 | ((c >> 6) & 0x3F));
    out[3] = (char)(0x80 | (c & 0x3F));
    return 4;
}

/* Allocates for the worst case of four bytes a character, so the loop needs no bounds check. The
   byte count goes to outLen because a zero character within n would make strlen stop short. */
char *zq_wtoNarrow(const zq_wchar *s, size_t n, size_t *outLen)
{
    char *p = zq_alloc(zq_allocBytes(n, 4, 1));
    size_t k = 0;
    for (size_t i = 0; i < n; i++)
        k += (size_t)zq_utf8Encode(s[i], p + k);
    p[k] = '\0';
    *outLen = k;
    return p;
}

/* Writes n characters into a wide destination of dstChars characters (the
   NUL counted; 0 unknown). */
static void wstore(zq_wchar *dst, intptr_t dstChars, const zq_wchar *p, size_t n)
{
    if (!dst)
        return;
    /* One place is kept for the NUL: with dstChars 5 and n 8, four characters are stored. With
       size 0 there is no limit, and the caller must know that the text fits. */
    if (dstChars > 0 && n > (size_t)dstChars - 1)
        n = (size_t)dstChars - 1;
    /* memmove, because the source may be part of the destination itself; the NUL is written only
       afterwards, so that it cannot overwrite source characters still to be copied. */
    memmove(dst, p, n * sizeof(zq_wchar));
    dst[n] = 0;
}

/* ---- allocation, assignment, release ---- */

zq_wchar *zq_WstrAlloc(intptr_t chars)
{
    return zq_wnew(chars > 0 ? (size_t)chars : 0);
}

void zq_WstrDelete(const zq_wchar *str)
{
    free((void *)str);
}

zq_wchar *zq_WstrAssign(zq_wchar *dst, intptr_t dstChars, const zq_wchar *src)
{
    if (dst && dst != src) {
        src = orEmpty(src);
        wstore(dst, dstChars, src, zq_wlen(src));
    }
    return dst;
}

zq_wchar *zq_WstrAssignFromA(zq_wchar *dst, intptr_t dstChars, const void *src, intptr_t srcLen)
{
    ZqText t = zq_textOf(src, srcLen);
    zq_wchar *w = zq_wfromNarrow(t.p, t.n);
    zq_textDone(&t);
    /* The length is measured again on the converted text, so a zero byte in the narrow source ends
       the stored string there. */
    wstore(dst, dstChars, w, zq_wlen(w));
    free(w);
    return dst;
}

ZQSTRING *zq_WstrAssignToA(void *dst, intptr_t dstLen, const zq_wchar *src, int32_t fixedFlag)
{
    size_t n;
    char *p = zq_wtoNarrow(orEmpty(src), zq_wlen(src), &n);
    zq_strStore(dst, dstLen, fixedFlag, p, n);
    free(p);
    /* The destination comes back only for a dstLen of -1, the case zq_WstrAssignToA_Init treats as
       a ZQSTRING descriptor; other destinations give NULL. */
    return dstLen == -1 ? dst : NULL;
}

ZQSTRING *zq_WstrAssignToA_Init(void *dst, intptr_t dstLen, const zq_wchar *src,
                                intptr_t fixedFlag)
{
    /* A descriptor being initialised may hold leftover bytes, so it is zeroed before the store
       sees it. Using this on a live string would lose its buffer. */
    if (dst && dstLen == -1)
        memset(dst, 0, sizeof(ZQSTRING));
    return zq_WstrAssignToA(dst, dstLen, src, (int32_t)fixedFlag);
}

ZQSTRING *zq_WstrToStr(const zq_wchar *str)
{
    size_t n, chars = zq_wlen(str);
    char *p = zq_wtoNarrow(orEmpty(str), chars, &n);
    if (n == 0) {
        free(p);
        return zq_tempEmpty();
    }
    /* The block holds four bytes for each character and the NUL. */
    return zq_tempTake(p, n, chars * 4 + 1);
}

zq_wchar *zq_StrToWstr(const char *str)
{
    /* Null gives a new empty buffer, so the result can be released like any other. */
    return str ? zq_wfromNarrow(str, strlen(str)) : zq_wnew(0);
}

intptr_t zq_WstrLen(const zq_wchar *str)
{
    return (intptr_t)zq_wlen(str);
}

/* ---- concatenation and comparison ---- */

static zq_wchar *wjoin(const zq_wchar *a, size_t an, const zq_wchar *b, size_t bn)
{
    /* Checked before adding, as a wrapped sum would allocate a small block and the copies would
       run past it. */
    if (bn > SIZE_MAX - an)
        zq_errFatal(ZQ_ERR_OUT_OF_MEMORY, 0, NULL);
    zq_wchar *w = zq_wnew(an + bn);
    memcpy(w, a, an * sizeof(zq_wchar));
    memcpy(w + an, b, bn * sizeof(zq_wchar));
    w[an + bn] = 0;
    return w;
}

zq_wchar *zq_WstrConcat(const zq_wchar *a, const zq_wchar *b)
{
    a = orEmpty(a);
    b = orEmpty(b);
    return wjoin(a, zq_wlen(a), b, zq_wlen(b));
}

zq_wchar *zq_WstrConcatWA(const zq_wchar *a, const void *b, intptr_t bLen)
{
    ZqText t = zq_textOf(b, bLen);
    zq_wchar *wb = zq_wfromNarrow(t.p, t.n);
    /* The narrow text is let go only after it has been converted; from here on, only the wide copy
       is used. */
    zq_textDone(&t);
    a = orEmpty(a);
    zq_wchar *w = wjoin(a, zq_wlen(a), wb, zq_wlen(wb));
    free(wb);
    return w;
}

zq_wchar *zq_WstrConcatAW(const void *a, intptr_t aLen, const zq_wchar *b)
{
    ZqText t = zq_textOf(a, aLen);
    zq_wchar *wa = zq_wfromNarrow(t.p, t.n);
    zq_textDone(&t);
    b = orEmpty(b);
    zq_wchar *w = wjoin(wa, zq_wlen(wa), b, zq_wlen(b));
    free(wa);
    return w;
}

zq_wchar *zq_WstrConcatAssign(zq_wchar *dst, intptr_t dstChars, const zq_wchar *src)
{
    if (!dst)
        return dst;
    src = orEmpty(src);
    size_t old = zq_wlen(dst), n = zq_wlen(src);
    if (dstChars > 0) {
        /* Room is counted without the NUL. With dstChars 8 and "hello" in place, cap is 7 and at
           most 2 characters are added. Lowering old to cap first keeps cap - old from wrapping
           below zero. */
        size_t cap = (size_t)dstChars - 1;
        if (old > cap)
            old = cap;
        if (n > cap - old)
            n = cap - old;
    }
    /* The length of src was taken beforehand, so appending a string to itself works even though
       its old NUL is overwritten. The new NUL must be set by hand because only n characters are
       moved. */
    memmove(dst + old, src, n * sizeof(zq_wchar));
    dst[old + n] = 0;
    return dst;
}

int32_t zq_WstrCompare(const zq_wchar *a, const zq_wchar *b)
{
    a = orEmpty(a);
    b = orEmpty(b);
    /* A string that is a prefix of the other sorts first: "ab" against "abc" meets 0 against 'c'
       at index 2 and gives -1. Equal characters are tested for the NUL, so neither string is read
       past its end. */
    for (size_t i = 0;; i++) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (!a[i])
            return 0;
    }
}

/* ---- functions ---- */

static zq_wchar *wpart(const zq_wchar *s, size_t from, size_t n)
{
    /* Callers must keep from + n within the string. A null string has length 0, so they arrive
       here with both at 0. */
    return wcopy(orEmpty(s) + from, n);
}

zq_wchar *zq_WstrLeft(const zq_wchar *str, intptr_t n)
{
    size_t len = zq_wlen(str), k = n <= 0 ? 0 : (size_t)n < len ? (size_t)n : len;
    return wpart(str, 0, k);
}

zq_wchar *zq_WstrRight(const zq_wchar *str, intptr_t n)
{
    size_t len = zq_wlen(str), k = n <= 0 ? 0 : (size_t)n < len ? (size_t)n : len;
    /* The last k characters: for "abcde" and n 2, copying starts at index 3 and gives "de". An n
       beyond the length gives the whole string. */
    return wpart(str, len - k, k);
}

zq_wchar *zq_WstrMid(const zq_wchar *str, intptr_t start, intptr_t len)
{
    size_t n = zq_wlen(str);
    if (start < 1 || (size_t)start > n || len == 0)
        return zq_wnew(0);
    size_t from = (size_t)start - 1, rest = n - from;
    /* A negative len means the rest of the string. Mid of "hello" from 2 for 3 has from 1 and rest
       4, and gives "ell". */
    return wpart(str, from, len < 0 || (size_t)len > rest ? rest : (size_t)len);
}

void zq_WstrAssignMid(zq_wchar *dst, intptr_t dstChars, intptr_t start, intptr_t len,
                      const zq_wchar *src)
{
    (void)dstChars;
    if (!dst || start < 1)
        return;
    src = orEmpty(src);
    size_t dlen = zq_wlen(dst), slen = zq_wlen(src);
    if ((size_t)start > dlen)
        return;
    size_t from = (size_t)start - 1, room = dlen - from;
    size_t k = len < 0 || (size_t)len > slen ? slen : (size_t)len;
    /* Overwrites in place and never changes the length, so no NUL is written and dstChars is not
       needed. With "abcdef", start 3, len 2 and "XYZ", k is 2 and the result is "abXYef". */
    if (k > room)
        k = room;
    memmove(dst + from, src, k * sizeof(zq_wchar));
}

zq_wchar *zq_WstrSpace(intptr_t n)
{
    return zq_WstrFill1(n, ' ');
}

zq_wchar *zq_WstrFill1(intptr_t count, int32_t code)
{
    size_t n = count > 0 ? (size_t)count : 0;
    zq_wchar *w = zq_wnew(n);
    for (size_t i = 0; i < n; i++)
        w[i] = (zq_wchar)code;
    w[n] = 0;
    return w;
}

zq_wchar *zq_WstrFill2(intptr_t count, const zq_wchar *src)
{
    if (!src || !src[0])
        return zq_wnew(0);
    return zq_WstrFill1(count, (int32_t)src[0]);
}

static void wjustify(zq_wchar *dst, const zq_wchar *src, int right)
{
    if (!dst)
        return;
    src = orEmpty(src);
    /* The field width is the current length of dst, not its capacity; its NUL stays where it is. */
    size_t room = zq_wlen(dst), n = zq_wlen(src);
    size_t k = n < room ? n : room;
    /* Copied before the blanks are written, since src may lie in dst. A source that is too long
       keeps its first characters for both justifications. In a field of 5, "ab" set right becomes
       three blanks and "ab". */
    zq_wchar *copy = wcopy(src, k);
    for (size_t i = 0; i < room; i++)
        dst[i] = ' ';
    memcpy(dst + (right ? room - k : 0), copy, k * sizeof(zq_wchar));
    free(copy);
}

void zq_WstrLset(zq_wchar *dst, const zq_wchar *src) { wjustify(dst, src, 0); }
void zq_WstrRset(zq_wchar *dst, const zq_wchar *src) { wjustify(dst, src, 1); }

uint32_t zq_WstrAsc(const zq_wchar *str, intptr_t pos)
{
    size_t n = zq_wlen(str);
    /* Null has length 0, so it returns here for any position and str is never read through. */
    if (pos < 1 || (size_t)pos > n)
        return 0;
    return str[pos - 1];
}

zq_wchar *zq_WstrChr(int32_t count, ...)
{
    size_t n = count > 0 ? (size_t)count : 0;
    zq_wchar *w = zq_wnew(n);
    va_list ap;
    va_start(ap, count);
    for (size_t i = 0; i < n; i++) {
        /* Each code is read as an intptr_t, so callers must pass arguments of that width. Negative
           codes and those above 0x10FFFF become 0xFFFD. */
        intptr_t c = va_arg(ap, intptr_t);
        w[i] = c < 0 || c > 0x10FFFF ? 0xFFFD : (zq_wchar)c;
    }
    va_end(ap);
    w[n] = 0;
    return w;
}

static int wcontains(const zq_wchar *set, size_t n, zq_wchar c)
{
    for (size_t i = 0; i < n; i++)
        if (set[i] == c)
            return 1;
    return 0;
}

static int wmatch(const zq_wchar *s, const zq_wchar *p, size_t n)
{
    /* Comparing bytes is enough here because only equality matters, not order. The caller must
       make sure that n characters remain in s. */
    return memcmp(s, p, n * sizeof(zq_wchar)) == 0;
}

/* Gives the 1-based position of a match, or 0 for none. With any set, pat is a set of characters
   and one hit is enough; otherwise the whole pattern must match. An empty string or pattern is
   never found. */
static intptr_t wfind(const zq_wchar *str, const zq_wchar *pat, intptr_t start, int any,
                      int backward)
{
    str = orEmpty(str);
    pat = orEmpty(pat);
    size_t n = zq_wlen(str), m = zq_wlen(pat);
    if (m == 0 || n == 0)
        return 0;
    if (!backward) {
        if (start < 1 || (size_t)start > n)
            return 0;
        /* The test n - i >= m comes before wmatch so that the comparison stays inside the string. */
        for (size_t i = (size_t)start - 1; i < n; i++)
            if (any ? wcontains(pat, m, str[i]) : n - i >= m && wmatch(str + i, pat, m))
                return (intptr_t)i + 1;
        return 0;
    }
    if (start < 1 && start != -1)
        return 0;
    /* start is the last position where a match may begin; -1 or a value past the end means the
       whole string. In "abcabc", "bc" is found at 5 from -1, but at 2 when start is 4. */
    size_t from = start == -1 || (size_t)start > n ? n : (size_t)start;
    for (size_t i = from; i-- > 0;)
        if (any ? wcontains(pat, m, str[i]) : n - i >= m && wmatch(str + i, pat, m))
            return (intptr_t)i + 1;
    return 0;
}

intptr_t zq_WstrInstr(intptr_t start, const zq_wchar *str, const zq_wchar *pattern)
{
    return wfind(str, pattern, start, 0, 0);
}
intptr_t zq_WstrInstrAny(intptr_t start, const zq_wchar *str, const zq_wchar *chars)
{
    return wfind(str, chars, start, 1, 0);
}
intptr_t zq_WstrInstrRev(const zq_wchar *str, const zq_wchar *pattern, intptr_t start)
{
    return wfind(str, pattern, start, 0, 1);
}
intptr_t zq_WstrInstrRevAny(const zq_wchar *str, const zq_wchar *chars, intptr_t start)
{
    return wfind(str, chars, start, 1, 1);
}

static zq_wchar *wtrim(const zq_wchar *str, const zq_wchar *pat, int left, int right, int any)
{
    static const zq_wchar blank[2] = {' ', 0};
    str = orEmpty(str);
    /* Null trims blanks, while an empty pattern trims nothing. */
    pat = pat ? pat : blank;
    size_t from = 0, to = zq_wlen(str), m = zq_wlen(pat);
    /* An empty pattern would match everywhere and move from by 0, so the loops would never end. */
    if (m > 0) {
        if (left)
            while (from < to && (any ? wcontains(pat, m, str[from])
                                     : to - from >= m && wmatch(str + from, pat, m)))
                from += any ? 1 : m;
        /* The right side works on what the left one kept, and to - from >= m stops it taking
           characters already removed. Whole patterns go at a time: "ababa" trimmed by "ab" leaves
           "a". */
        if (right)
            while (to > from && (any ? wcontains(pat, m, str[to - 1])
                                     : to - from >= m && wmatch(str + to - m, pat, m)))
                to -= any ? 1 : m;
    }
    return wcopy(str + from, to - from);
}

zq_wchar *zq_WstrTrim(const zq_wchar *s) { return wtrim(s, NULL, 1, 1, 0); }
zq_wchar *zq_WstrRTrim(const zq_wchar *s) { return wtrim(s, NULL, 0, 1, 0); }
zq_wchar *zq_WstrLTrim(const zq_wchar *s) { return wtrim(s, NULL, 1, 0, 0); }
zq_wchar *zq_WstrTrimEx(const zq_wchar *s, const zq_wchar *p) { return wtrim(s, p, 1, 1, 0); }
zq_wchar *zq_WstrRTrimEx(const zq_wchar *s, const zq_wchar *p) { return wtrim(s, p, 0, 1, 0); }
zq_wchar *zq_WstrLTrimEx(const zq_wchar *s, const zq_wchar *p) { return wtrim(s, p, 1, 0, 0); }
zq_wchar *zq_WstrTrimAny(const zq_wchar *s, const zq_wchar *p) { return wtrim(s, p, 1, 1, 1); }
zq_wchar *zq_WstrRTrimAny(const zq_wchar *s, const zq_wchar *p) { return wtrim(s, p, 0, 1, 1); }
zq_wchar *zq_WstrLTrimAny(const zq_wchar *s, const zq_wchar *p) { return wtrim(s, p, 1, 0, 1); }

/* Case of a character beyond ASCII: the C library's, and the Latin-1
   letters whatever the locale says. */
static zq_wchar wideCase(zq_wchar c, int lower)
{
    zq_wchar d = (zq_wchar)(lower ? towlower((wint_t)c) : towupper((wint_t)c));
    if (d != c)
        return d;
    /* 0xD7 and 0xF7 are the multiplication and division signs, which sit among the letters but
       have no case. Elsewhere in these ranges the cases are 0x20 apart, as 0xC9 and 0xE9. */
    if (lower && c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (!lower && c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    return c;
}

static zq_wchar *wcase(const zq_wchar *str, int32_t mode, int lower)
{
    str = orEmpty(str);
    size_t n = zq_wlen(str);
    zq_wchar *w = wcopy(str, n);
    for (size_t i = 0; i < n; i++) {
        zq_wchar c = w[i];
        /* ASCII does not go through towlower or towupper. With mode 1, characters from 0x80 up
           stay as they are. */
        if (c < 0x80)
            c = (zq_wchar)(lower ? zq_ruleAsciiLower((int)c) : zq_ruleAsciiUpper((int)c));
        else if (mode != 1)
            c = wideCase(c, lower);
        w[i] = c;
    }
    return w;
}

zq_wchar *zq_WstrLcase2(const zq_wchar *str, int32_t mode) { return wcase(str, mode, 1); }
zq_wchar *zq_WstrUcase2(const zq_wchar *str, int32_t mode) { return wcase(str, mode, 0); }

void zq_WstrSwap(zq_wchar *a, intptr_t aChars, zq_wchar *b, intptr_t bChars)
{
    if (!a || !b || a == b)
        return;
    /* Both texts are copied before either buffer is written, as the first store destroys one of
       them. Each is then cut to its new buffer's size, so a swap between unequal buffers can
       shorten the longer text. */
    zq_wchar *ca = wcopy(a, zq_wlen(a)), *cb = wcopy(b, zq_wlen(b));
    wstore(a, aChars, cb, zq_wlen(cb));
    wstore(b, bChars, ca, zq_wlen(ca));
    free(ca);
    free(cb);
}
