/* The string functions: LEFT, RIGHT, MID and MID assignment, SPACE and
   STRING, LSET and RSET, ASC and CHR, INSTR and INSTRREV, the trims, LCASE
   and UCASE, SWAP. Every descriptor argument marked temporary is released
   once it has been read. */
#include <ctype.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "zq-rt.h"

/* A temporary holding part of a text; the whole of an owning temporary is
   handed back as it is. */
static ZQSTRING *part(ZqText *t, size_t from, size_t n)
{
    /* The copy is made before zq_textDone because t->p may point into the temporary that call
       releases. The old descriptor is still out of the pool at this point, so the new one cannot
       reuse its room. */
    ZQSTRING *r = zq_tempNew(t->p + from, n);
    zq_textDone(t);
    return r;
}

ZQSTRING *zq_LEFT(const ZQSTRING *str, intptr_t n)
{
    ZqText t = zq_textOfDesc(str);
    /* The n <= 0 test comes first so that a negative count never reaches the cast, which would
       turn it into a huge one. A count past the end takes the whole text: LEFT("hello", 9) gives k
       = 5. */
    size_t k = n <= 0 ? 0 : (size_t)n < t.n ? (size_t)n : t.n;
    return part(&t, 0, k);
}

ZQSTRING *zq_RIGHT(const ZQSTRING *str, intptr_t n)
{
    ZqText t = zq_textOfDesc(str);
    size_t k = n <= 0 ? 0 : (size_t)n < t.n ? (size_t)n : t.n;
    /* Since k never exceeds t.n, the start cannot wrap below zero. RIGHT("hello", 2) copies 2
       characters from offset 3, "lo". */
    return part(&t, t.n - k, k);
}

/* Shortens the string inside its own buffer: nothing is allocated and size stays as it was. A
   count at or beyond the length changes nothing, and a negative one empties the text. */
void zq_LEFTSELF(const ZQSTRING *cstr, intptr_t n)
{
    ZQSTRING *s = (ZQSTRING *)cstr;
    if (!s || !s->data)
        return;
    intptr_t len = ZQ_STRLEN(s);
    if (n < 0)
        n = 0;
    if (n < len) {
        s->data[n] = '\0';
        /* The length shares its field with the temporary bit, so the bit is carried over; without
           it a temporary would no longer be released. */
        s->len = n | (s->len & ZQ_TEMP_BIT);
    }
}

/* start counts from 1 and a negative len means up to the end. MID("hello", 2, 3) gives from = 1,
   rest = 4, k = 3, so "ell". */
ZQSTRING *zq_StrMid(const ZQSTRING *str, intptr_t start, intptr_t len)
{
    ZqText t = zq_textOf(str, -1);
    /* Even the empty results go through part, so that a temporary source is still released. */
    if (start < 1 || (size_t)start > t.n || len == 0)
        return part(&t, 0, 0);
    size_t from = (size_t)start - 1, rest = t.n - from;
    size_t k = len < 0 || (size_t)len > rest ? rest : (size_t)len;
    return part(&t, from, k);
}

/* Overwrites characters in place and never changes the destination's length. With "abcdef", start
   5 and source "XYZ", room is 2, so k drops from 3 to 2 and the result is "abcdXY". A negative len
   offers the whole source. */
void zq_StrAssignMid(ZQSTRING *dst, intptr_t start, intptr_t len, const ZQSTRING *src)
{
    ZqText t = zq_textOfDesc(src);
    if (dst && dst->data && start >= 1) {
        size_t dlen = (size_t)ZQ_STRLEN(dst);
        if ((size_t)start <= dlen) {
            size_t from = (size_t)start - 1, room = dlen - from;
            size_t k = len < 0 || (size_t)len > t.n ? t.n : (size_t)len;
            if (k > room)
                k = room;
            /* The source may be the destination's own text, so the ranges can overlap and memcpy
               would not do. */
            memmove(dst->data + from, t.p, k);
        }
    }
    zq_textDone(&t);
    zq_strReleaseTemp(dst);
}

ZQSTRING *zq_SPACE(intptr_t n)
{
    return zq_StrFill1(n, ' ');
}

ZQSTRING *zq_StrFill1(intptr_t count, int32_t code)
{
    if (count <= 0)
        return zq_tempEmpty();
    ZQSTRING *r = zq_tempNew(NULL, (size_t)count);
    /* zq_tempNew leaves the text unset when given NULL but has already written the closing NUL, so
       just the count characters are filled. */
    memset(r->data, (int)zq_ruleChrCode(code), (size_t)count);
    return r;
}

ZQSTRING *zq_StrFill2(intptr_t count, const ZQSTRING *src)
{
    ZqText t = zq_textOfDesc(src);
    /* The cast keeps bytes in 0 to 255, leaving -1 free to mean an empty source. The byte is read
       before the release, which may free the text. */
    int code = t.n ? (unsigned char)t.p[0] : -1;
    zq_textDone(&t);
    if (code < 0)
        return zq_tempEmpty();
    return zq_StrFill1(count, code);
}

/* LSET and RSET keep the destination's length (a fixed-length view: its
   whole buffer) and fill with blanks. */
static void setJustified(ZQSTRING *dst, const ZQSTRING *src, int right)
{
    ZqText t = zq_textOfDesc(src);
    if (dst && dst->data) {
        /* For a view this is the buffer's capacity, which can exceed the current text; for other
           descriptors it is the current length. */
        size_t room = zq_strRoom(dst);
        size_t k = t.n < room ? t.n : room;
        /* The source may lie in the destination's buffer, where the blank fill of RSET would wipe
           it before it was read. A source that is too long loses its tail in both directions, as k
           counts from its start. */
        char *copy = zq_alloc(k + 1);
        memcpy(copy, t.p, k);
        if (right) {
            memset(dst->data, ' ', room - k);
            memcpy(dst->data + room - k, copy, k);
        } else {
            memcpy(dst->data, copy, k);
            memset(dst->data + k, ' ', room - k);
        }
        free(copy);
        dst->data[room] = '\0';
        /* A view's length may have stopped at an early NUL, so it is raised to the full buffer
           just filled. Other descriptors already have length equal to room. */
        if (zq_strIsView(dst))
            dst->len = (intptr_t)room | (dst->len & ZQ_TEMP_BIT);
    }
    zq_textDone(&t);
    zq_strReleaseTemp(dst);
}

void zq_StrLset(ZQSTRING *dst, const ZQSTRING *src)
{
    setJustified(dst, src, 0);
}

void zq_StrRset(ZQSTRING *dst, const ZQSTRING *src)
{
    setJustified(dst, src, 1);
}

uint32_t zq_ASC(const ZQSTRING *str, intptr_t pos)
{
    ZqText t = zq_textOfDesc(str);
    uint32_t c = zq_ruleAsc((const unsigned char *)t.p, t.n, pos);
    zq_textDone(&t);
    return c;
}

/* Callers must pass exactly count codes, each as wide as intptr_t, because va_arg reads them at
   that width. */
ZQSTRING *zq_CHR(int32_t count, ...)
{
    if (count <= 0)
        return zq_tempEmpty();
    ZQSTRING *r = zq_tempNew(NULL, (size_t)count);
    va_list ap;
    va_start(ap, count);
    for (int32_t i = 0; i < count; i++)
        r->data[i] = (char)zq_ruleChrCode(va_arg(ap, intptr_t));
    va_end(ap);
    return r;
}

/* ---- searching ---- */

static intptr_t findForward(const ZqText *s, const ZqText *p, intptr_t start, int any)
{
    /* Positions count from 1 and 0 means not found, which is also the answer for an empty pattern
       or a start past the end. */
    if (start < 1 || (size_t)start > s->n || p->n == 0)
        return 0;
    for (size_t i = (size_t)start - 1; i < s->n; i++) {
        if (any) {
            /* In this mode the pattern is a set of characters; memchr works by length, so a NUL in
               the set can match too. */
            if (memchr(p->p, s->p[i], p->n))
                return (intptr_t)i + 1;
        } else if (s->n - i >= p->n && memcmp(s->p + i, p->p, p->n) == 0) {
            return (intptr_t)i + 1;
        }
    }
    return 0;
}

/* start is the last position where a match may begin, though the match may run past it; -1 or a
   value past the end means the whole text. Searching "banana" for "an" from 3 tries offset 2, then
   finds it at offset 1 and returns 2. */
static intptr_t findBackward(const ZqText *s, const ZqText *p, intptr_t start, int any)
{
    if (p->n == 0 || s->n == 0 || (start < 1 && start != -1))
        return 0;
    size_t from = start == -1 || (size_t)start > s->n ? s->n : (size_t)start;
    /* The decrement sits in the test so that the unsigned index visits offset 0 and then stops
       instead of wrapping. */
    for (size_t i = from; i-- > 0;) {
        if (any) {
            if (memchr(p->p, s->p[i], p->n))
                return (intptr_t)i + 1;
        } else if (s->n - i >= p->n && memcmp(s->p + i, p->p, p->n) == 0) {
            return (intptr_t)i + 1;
        }
    }
    return 0;
}

static intptr_t search(const ZQSTRING *str, const ZQSTRING *pat, intptr_t start, int any,
                       int backward)
{
    ZqText s = zq_textOfDesc(str), p = zq_textOfDesc(pat);
    intptr_t r = backward ? findBackward(&s, &p, start, any) : findForward(&s, &p, start, any);
    zq_textDone(&s);
    zq_textDone(&p);
    return r;
}

intptr_t zq_StrInstr(intptr_t start, const ZQSTRING *str, const ZQSTRING *pattern)
{
    return search(str, pattern, start, 0, 0);
}

intptr_t zq_StrInstrAny(intptr_t start, const ZQSTRING *str, const ZQSTRING *chars)
{
    return search(str, chars, start, 1, 0);
}

intptr_t zq_StrInstrRev(const ZQSTRING *str, const ZQSTRING *pattern, intptr_t start)
{
    return search(str, pattern, start, 0, 1);
}

intptr_t zq_StrInstrRevAny(const ZQSTRING *str, const ZQSTRING *chars, intptr_t start)
{
    return search(str, chars, start, 1, 1);
}

/* ---- trims ---- */

enum { TRIM_LEFT = 1, TRIM_RIGHT = 2 };

/* Removes blanks (no pattern), repeats of a whole pattern, or any of the
   pattern's characters from the chosen ends. */
static ZQSTRING *trim(const ZQSTRING *str, const ZQSTRING *pat, int ends, int any)
{
    /* The default blank has no temporary behind it, so releasing it later does nothing. A NULL
       pattern therefore trims blanks, while an empty one has p.n == 0 and trims nothing. */
    ZqText s = zq_textOfDesc(str), p = {" ", 1, NULL};
    if (pat)
        p = zq_textOfDesc(pat);
    size_t from = 0, to = s.n;
    if (p.n > 0) {
        if (ends & TRIM_LEFT) {
            /* A whole pattern must fit in what is left before it is compared, so the read stays
               inside the text. "ababx" with "ab" moves from to 2, then 4, leaving "x". */
            while (from < to && (any ? memchr(p.p, s.p[from], p.n) != NULL
                                     : to - from >= p.n && !memcmp(s.p + from, p.p, p.n)))
                from += any ? 1 : p.n;
        }
        if (ends & TRIM_RIGHT) {
            /* The right end stops against the already trimmed left end, so the two never cross:
               "aaa" with "aa" leaves from = 2 and one character, too short for another match. */
            while (to > from && (any ? memchr(p.p, s.p[to - 1], p.n) != NULL
                                     : to - from >= p.n && !memcmp(s.p + to - p.n, p.p, p.n)))
                to -= any ? 1 : p.n;
        }
    }
    zq_textDone(&p);
    return part(&s, from, to - from);
}

ZQSTRING *zq_TRIM(const ZQSTRING *str) { return trim(str, NULL, TRIM_LEFT | TRIM_RIGHT, 0); }
ZQSTRING *zq_RTRIM(const ZQSTRING *str) { return trim(str, NULL, TRIM_RIGHT, 0); }
ZQSTRING *zq_LTRIM(const ZQSTRING *str) { return trim(str, NULL, TRIM_LEFT, 0); }
ZQSTRING *zq_TrimEx(const ZQSTRING *str, const ZQSTRING *pattern)
{
    return trim(str, pattern, TRIM_LEFT | TRIM_RIGHT, 0);
}
ZQSTRING *zq_RTrimEx(const ZQSTRING *str, const ZQSTRING *pattern)
{
    return trim(str, pattern, TRIM_RIGHT, 0);
}
ZQSTRING *zq_LTrimEx(const ZQSTRING *str, const ZQSTRING *pattern)
{
    return trim(str, pattern, TRIM_LEFT, 0);
}
ZQSTRING *zq_TrimAny(const ZQSTRING *str, const ZQSTRING *chars)
{
    return trim(str, chars, TRIM_LEFT | TRIM_RIGHT, 1);
}
ZQSTRING *zq_RTrimAny(const ZQSTRING *str, const ZQSTRING *chars)
{
    return trim(str, chars, TRIM_RIGHT, 1);
}
ZQSTRING *zq_LTrimAny(const ZQSTRING *str, const ZQSTRING *chars)
{
    return trim(str, chars, TRIM_LEFT, 1);
}

/* ---- case ---- */

static ZQSTRING *convertCase(const ZQSTRING *str, int32_t mode, int lower)
{
    ZqText t = zq_textOfDesc(str);
    /* The conversion works on a fresh copy, so a variable passed as source keeps its text. */
    ZQSTRING *r = zq_tempNew(t.p, t.n);
    for (size_t i = 0; i < t.n; i++) {
        /* tolower and toupper are defined for unsigned char values and EOF only, so a negative
           char must not reach them. Outside mode 1 their result follows the current C locale. */
        int c = (unsigned char)r->data[i];
        if (mode == 1)
            c = lower ? zq_ruleAsciiLower(c) : zq_ruleAsciiUpper(c);
        else
            c = lower ? tolower(c) : toupper(c);
        r->data[i] = (char)c;
    }
    zq_textDone(&t);
    return r;
}

ZQSTRING *zq_StrLcase2(const ZQSTRING *str, int32_t mode) { return convertCase(str, mode, 1); }
ZQSTRING *zq_StrUcase2(const ZQSTRING *str, int32_t mode) { return convertCase(str, mode, 0); }

/* ---- SWAP ---- */

void zq_StrSwap(void *a, intptr_t aLen, int32_t aFixed, void *b, intptr_t bLen, int32_t bFixed)
{
    if (!a || !b || a == b)
        return;
    /* A length of -1 marks a descriptor. Two descriptors just exchange their fields, so each text
       keeps its buffer and nothing is copied. */
    if (aLen == -1 && bLen == -1) {
        ZQSTRING t = *(ZQSTRING *)a;
        *(ZQSTRING *)a = *(ZQSTRING *)b;
        *(ZQSTRING *)b = t;
        return;
    }
    ZqText ta = zq_textOf(a, aLen), tb = zq_textOf(b, bLen);
    /* A fixed-length string of the qb dialect is all of its characters. */
    if (aFixed && aLen > 0 && zq_fixedIsWhole())
        ta.n = (size_t)aLen - 1;
    if (bFixed && bLen > 0 && zq_fixedIsWhole())
        tb.n = (size_t)bLen - 1;
    /* Both texts are copied before either store, since storing into a overwrites or frees the text
       that b still has to receive. */
    char *ca = zq_alloc(ta.n + 1), *cb = zq_alloc(tb.n + 1);
    memcpy(ca, ta.p, ta.n);
    memcpy(cb, tb.p, tb.n);
    /* zq_strStore cuts what does not fit: a buffer of 6 bytes takes at most 5 characters plus the
       NUL. */
    zq_strStore(a, aLen, aFixed, cb, tb.n);
    zq_strStore(b, bLen, bFixed, ca, ta.n);
    free(ca);
    free(cb);
}
