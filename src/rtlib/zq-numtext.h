/* The rules that compile-time folding and the runtime library share, so a
   folded constant and the same value computed at run time agree: the text
   of a number, string comparison, CHR and ASC limits, ASCII case folding,
   the bytes of MKx/CVx and the LBOUND/UBOUND rules. Built into zqc and into
   the library from this one source. */
#ifndef ZQ_NUMTEXT_H
#define ZQ_NUMTEXT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Room for the longest text below, its NUL and a leading blank. */
#define ZQ_NUMTEXT_MAX 48

/* The significant digits of the text of a double and of a single. */
#define ZQ_NUMTEXT_DOUBLE_DIGITS 16
#define ZQ_NUMTEXT_SINGLE_DIGITS 7

/* Each writes the text of a value into buf (ZQ_NUMTEXT_MAX bytes) and
   returns its length: doubles and singles with the significant digits
   above, integers in decimal, booleans "true" and "false". */
int zq_numTextDouble(char *buf, double value);
int zq_numTextSingle(char *buf, float value);
int zq_numTextInt(char *buf, int64_t value);
int zq_numTextUInt(char *buf, uint64_t value);
int zq_numTextBool(char *buf, int value);
/* The qb form: a blank in the sign's place before a value that is not
   negative. Shifts the text of length len and returns the new length. */
int zq_numTextSignBlank(char *buf, int len);

/* Bytewise unsigned comparison, then the shorter text first: <0, 0, >0. */
int32_t zq_ruleStrCompare(const void *a, size_t alen, const void *b, size_t blen);
/* A CHR code outside 0..255 becomes 255. */
uint32_t zq_ruleChrCode(int64_t code);
/* The character at 1-based pos; 0 when pos is below 1 or beyond the text. */
uint32_t zq_ruleAsc(const unsigned char *text, size_t len, int64_t pos);
/* ASCII-only case folding (mode 1 of LCASE/UCASE). */
int zq_ruleAsciiLower(int c);
int zq_ruleAsciiUpper(int c);

/* MKx: the size low bytes of bits, least significant first. */
void zq_ruleMkBytes(unsigned char *out, uint64_t bits, size_t size);
/* CVx: size bytes read least significant first; a text shorter than size
   counts as padded with zero bytes. */
uint64_t zq_ruleCvBits(const unsigned char *text, size_t len, size_t size);

/* LBOUND/UBOUND where the rule alone decides: dimension 0 gives 1 and the
   dimension count, a dimension out of range gives 0 and -1 (an array that
   is not allocated has no dimensions). Returns 1 with *out set in those
   cases, 0 when the dimension's own bound is the answer. */
int zq_ruleBound(int64_t dimCount, int64_t dim, int isLower, int64_t *out);

#ifdef __cplusplus
}
#endif

#endif
