/* The C prototypes of the runtime procedures that generated code calls for
   program start and end, string assignment, release, concatenation,
   comparison and temporaries, and PRINT. They follow the compiler's
   declaration rows parameter for parameter; a unit test compares the two.

   Types as the compiler passes them: integer is pointer-sized, long is 32
   bits, a BOOLEAN is one byte holding 1 or 0, a string is passed and
   returned as a pointer to its descriptor, a wstring as a pointer to its
   wide characters. A length argument of 0 means a NUL-terminated text, -1 a
   string descriptor. */
#ifndef ZQ_RT_PROCS_H
#define ZQ_RT_PROCS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The descriptor of a variable-length string; bit 31 of len (the sign bit
   on 32-bit targets) marks a temporary. */
typedef struct ZQSTRING {
    char *data;
    intptr_t len;
    intptr_t size;
} ZQSTRING;

/* The wide character of the target. */
#ifdef _WIN32
typedef uint16_t zq_wchar;
#else
typedef uint32_t zq_wchar;
#endif

/* One byte holding 1 (true) or 0 (false). */
typedef uint8_t zq_boolean;

/* Program start and end. */
uint32_t zq_CpuDetect(void);
void zq_Init(int32_t argc, char **argv, int32_t dialect);
void zq_InitSignals(void);
void zq_End(int32_t exitCode);

/* Assignment: destination, its length, source, its length, fixed-length
   flag of the destination; wide forms take sizes in characters. */
ZQSTRING *zq_StrInit(void *dst, intptr_t dstLen, const void *src, intptr_t srcLen,
                     int32_t fixedFlag);
ZQSTRING *zq_WstrAssignToA_Init(void *dst, intptr_t dstLen, const zq_wchar *src,
                                intptr_t fixedFlag);
ZQSTRING *zq_StrAssign(void *dst, intptr_t dstLen, const void *src, intptr_t srcLen,
                       int32_t fixedFlag);
zq_wchar *zq_WstrAssign(zq_wchar *dst, intptr_t dstChars, const zq_wchar *src);
zq_wchar *zq_WstrAssignFromA(zq_wchar *dst, intptr_t dstChars, const void *src,
                             intptr_t srcLen);
ZQSTRING *zq_WstrAssignToA(void *dst, intptr_t dstLen, const zq_wchar *src, int32_t fixedFlag);

/* Release. */
void zq_StrDelete(const ZQSTRING *str);
int32_t zq_hStrDelTemp(const ZQSTRING *str);
void zq_WstrDelete(const zq_wchar *str);

/* Concatenation and comparison; each narrow operand carries its length. */
ZQSTRING *zq_StrConcat(ZQSTRING *dst, const void *a, intptr_t aLen, const void *b,
                       intptr_t bLen);
ZQSTRING *zq_StrConcatByref(void *dst, intptr_t dstLen, const void *src, intptr_t srcLen,
                            int32_t fixedFlag);
zq_wchar *zq_WstrConcat(const zq_wchar *a, const zq_wchar *b);
zq_wchar *zq_WstrConcatWA(const zq_wchar *a, const void *b, intptr_t bLen);
zq_wchar *zq_WstrConcatAW(const void *a, intptr_t aLen, const zq_wchar *b);
int32_t zq_StrCompare(const void *a, intptr_t aLen, const void *b, intptr_t bLen);
int32_t zq_WstrCompare(const zq_wchar *a, const zq_wchar *b);
ZQSTRING *zq_StrConcatAssign(void *dst, intptr_t dstLen, const void *src, intptr_t srcLen,
                             int32_t fixedFlag);
zq_wchar *zq_WstrConcatAssign(zq_wchar *dst, intptr_t dstChars, const zq_wchar *src);

/* Temporaries and lengths. */
ZQSTRING *zq_StrAllocTempResult(const ZQSTRING *str);
ZQSTRING *zq_StrAllocTempDescF(const void *str, intptr_t len);
ZQSTRING *zq_StrAllocTempDescZ(const char *str);
ZQSTRING *zq_StrAllocTempDescZEx(const char *str, intptr_t len);
zq_wchar *zq_WstrAlloc(intptr_t chars);
intptr_t zq_StrLen(const void *str, intptr_t len);
intptr_t zq_WstrLen(const zq_wchar *str);
ZQSTRING *zq_WstrToStr(const zq_wchar *str);
zq_wchar *zq_StrToWstr(const char *str);

/* PRINT: file number (0 the console), the item, the mask of what follows
   it (0x1 new line, 0x2 next print zone, 0x10 qb dialect). */
void zq_PrintVoid(int32_t fileNum, int32_t mask);
void zq_PrintBool(int32_t fileNum, zq_boolean value, int32_t mask);
void zq_PrintByte(int32_t fileNum, int8_t value, int32_t mask);
void zq_PrintUByte(int32_t fileNum, uint8_t value, int32_t mask);
void zq_PrintShort(int32_t fileNum, int16_t value, int32_t mask);
void zq_PrintUShort(int32_t fileNum, uint16_t value, int32_t mask);
void zq_PrintInt(int32_t fileNum, int32_t value, int32_t mask);
void zq_PrintUInt(int32_t fileNum, uint32_t value, int32_t mask);
void zq_PrintLongint(int32_t fileNum, int64_t value, int32_t mask);
void zq_PrintULongint(int32_t fileNum, uint64_t value, int32_t mask);
void zq_PrintSingle(int32_t fileNum, float value, int32_t mask);
void zq_PrintDouble(int32_t fileNum, double value, int32_t mask);
void zq_PrintString(int32_t fileNum, const ZQSTRING *value, int32_t mask);
void zq_PrintWstr(int32_t fileNum, const zq_wchar *value, int32_t mask);
void zq_PrintSPC(int32_t fileNum, intptr_t count);
void zq_PrintTab(int32_t fileNum, int32_t column);

#ifdef __cplusplus
}
#endif

/* Every procedure declared above, for the test that compares them with the
   compiler's rows. */
#define ZQ_RT_DECLARED_PROCS(X) \
    X(zq_CpuDetect) X(zq_Init) X(zq_InitSignals) X(zq_End) \
    X(zq_StrInit) X(zq_WstrAssignToA_Init) X(zq_StrAssign) X(zq_WstrAssign) \
    X(zq_WstrAssignFromA) X(zq_WstrAssignToA) X(zq_StrDelete) X(zq_hStrDelTemp) \
    X(zq_WstrDelete) X(zq_StrConcat) X(zq_StrConcatByref) X(zq_WstrConcat) \
    X(zq_WstrConcatWA) X(zq_WstrConcatAW) X(zq_StrCompare) X(zq_WstrCompare) \
    X(zq_StrConcatAssign) X(zq_WstrConcatAssign) X(zq_StrAllocTempResult) \
    X(zq_StrAllocTempDescF) X(zq_StrAllocTempDescZ) X(zq_StrAllocTempDescZEx) \
    X(zq_WstrAlloc) X(zq_StrLen) X(zq_WstrLen) X(zq_WstrToStr) X(zq_StrToWstr) \
    X(zq_PrintVoid) X(zq_PrintBool) X(zq_PrintByte) X(zq_PrintUByte) X(zq_PrintShort) \
    X(zq_PrintUShort) X(zq_PrintInt) X(zq_PrintUInt) X(zq_PrintLongint) \
    X(zq_PrintULongint) X(zq_PrintSingle) X(zq_PrintDouble) X(zq_PrintString) \
    X(zq_PrintWstr) X(zq_PrintSPC) X(zq_PrintTab)

#endif
