/* The rules shared by compile-time folding and the runtime library. */
#include "zq-numtext.h"

#include <stdio.h>
#include <string.h>

/* The C formats can leave a trailing "." behind; the text never ends in one. */
static int dropTrailingPoint(char *buf, int len)
{
    if (len > 0 && buf[len - 1] == '.')
        buf[--len] = '\0';
    return len;
}

int zq_numTextDouble(char *buf, double value)
{
    /* The limit of ZQ_NUMTEXT_MAX - 1 leaves one byte of a ZQ_NUMTEXT_MAX buffer free, enough for
       the blank zq_numTextSignBlank may put in front. */
    int len = snprintf(buf, ZQ_NUMTEXT_MAX - 1, "%.*g", ZQ_NUMTEXT_DOUBLE_DIGITS, value);
    return dropTrailingPoint(buf, len);
}

int zq_numTextSingle(char *buf, float value)
{
    int len = snprintf(buf, ZQ_NUMTEXT_MAX - 1, "%.*g", ZQ_NUMTEXT_SINGLE_DIGITS, (double)value);
    return dropTrailingPoint(buf, len);
}

/* Decimal digits written by hand: integers are the commonest numbers turned
   into text, and the C library's formatting costs several times the work. */
static int decimalText(char *buf, uint64_t value, int negative)
{
    /* A 64-bit value has at most 20 digits. They are collected lowest first and copied out in
       reverse. */
    char tmp[24];
    int k = 0;
    while (value > UINT32_MAX) {
        tmp[k++] = (char)('0' + value % 10);
        value /= 10;
    }
    /* The rest in 32 bits, which x86 divides without a helper call. */
    uint32_t low = (uint32_t)value;
    /* Tested at the end so that 0 still yields one digit. */
    do {
        tmp[k++] = (char)('0' + low % 10);
        low /= 10;
    } while (low);
    int len = 0;
    if (negative)
        buf[len++] = '-';
    while (k > 0)
        buf[len++] = tmp[--k];
    buf[len] = '\0';
    return len;
}

int zq_numTextInt(char *buf, int64_t value)
{
    /* Negated as unsigned because the lowest int64_t has no positive counterpart; it becomes
       9223372036854775808. */
    uint64_t magnitude = value < 0 ? 0 - (uint64_t)value : (uint64_t)value;
    return decimalText(buf, magnitude, value < 0);
}

int zq_numTextUInt(char *buf, uint64_t value)
{
    return decimalText(buf, value, 0);
}

int zq_numTextBool(char *buf, int value)
{
    const char *text = value ? "true" : "false";
    int len = (int)strlen(text);
    memcpy(buf, text, (size_t)len + 1);
    return len;
}

/* Text without a minus gains a leading blank: "5" becomes " 5" and 2 is returned. The buffer needs
   len + 2 bytes. */
int zq_numTextSignBlank(char *buf, int len)
{
    if (len > 0 && buf[0] == '-')
        return len;
    memmove(buf + 1, buf, (size_t)len + 1);
    buf[0] = ' ';
    return len + 1;
}

int32_t zq_ruleStrCompare(const void *a, size_t alen, const void *b, size_t blen)
{
    /* Unsigned bytes decide first; on a tie the shorter text is less, so "AB" sorts before "ABC".
       Empty texts never reach memcmp, so their pointers may be null. */
    size_t n = alen < blen ? alen : blen;
    int r = n ? memcmp(a, b, n) : 0;
    if (r != 0)
        return r < 0 ? -1 : 1;
    return alen < blen ? -1 : alen > blen ? 1 : 0;
}

uint32_t zq_ruleChrCode(int64_t code)
{
    return code < 0 || code > 255 ? 255u : (uint32_t)code;
}

uint32_t zq_ruleAsc(const unsigned char *text, size_t len, int64_t pos)
{
    /* Positions count from 1. Testing pos < 1 first keeps a negative one from turning huge in the
       cast. */
    if (pos < 1 || (uint64_t)pos > len || !text)
        return 0;
    return text[pos - 1];
}

int zq_ruleAsciiLower(int c)
{
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

int zq_ruleAsciiUpper(int c)
{
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

void zq_ruleMkBytes(unsigned char *out, uint64_t bits, size_t size)
{
    /* Lowest byte first whatever the host's byte order; size must not exceed 8, the width of bits. */
    for (size_t i = 0; i < size; i++)
        out[i] = (unsigned char)(bits >> (8 * i));
}

uint64_t zq_ruleCvBits(const unsigned char *text, size_t len, size_t size)
{
    uint64_t bits = 0;
    /* Text shorter than size leaves the upper bytes zero: the single byte 5 read with size 4 gives
       5. */
    for (size_t i = 0; i < size && i < len && i < 8; i++)
        bits |= (uint64_t)text[i] << (8 * i);
    return bits;
}

/* Returns 1 when *out holds the answer, 0 when dim is a real dimension (1 to dimCount) and *out is
   left untouched. With dimCount 2, dim 0 gives bounds 1 and 2, and dim 3 gives 0 and -1. */
int zq_ruleBound(int64_t dimCount, int64_t dim, int isLower, int64_t *out)
{
    if (dim == 0) {
        *out = isLower ? 1 : dimCount;
        return 1;
    }
    if (dim < 0 || dim > dimCount) {
        *out = isLower ? 0 : -1;
        return 1;
    }
    return 0;
}
