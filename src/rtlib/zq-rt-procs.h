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

/* The descriptor of a variable-length string; the sign bit of len marks a
   temporary (bit 31 on 32-bit targets, bit 63 on 64-bit ones). */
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

/* The descriptor of a dynamic array: data is the address of element
   (0, 0, ...), which may lie outside the block that ptr points to. */
typedef struct ZQARRAYDIM {
    intptr_t elements;
    intptr_t lbound;
    intptr_t ubound;
} ZQARRAYDIM;

typedef struct ZQARRAY {
    void *data;
    void *ptr;
    intptr_t size;
    intptr_t element_len;
    intptr_t dimensions;
    intptr_t flags; /* dimension capacity (8 when unknown) | 0x10 count fixed | 0x20 fixed storage */
    ZQARRAYDIM dimTB[];
} ZQARRAY;

#define ZQ_ARRAY_DIMMASK 0xF
#define ZQ_ARRAY_FIXEDDIMS 0x10
#define ZQ_ARRAY_FIXEDSTORAGE 0x20

/* One record of a DATA table: a text of type bytes (0x8000 + n: n wide
   characters), 0xFFFE an address, 0xFFFF the end of the table with node the
   next table of the module or null. */
#pragma pack(push, 1)
typedef struct ZQ_DATADESC {
    uint16_t type;
    void *node;
} ZQ_DATADESC;
#pragma pack(pop)

/* Run-time type information of a class: OBJECT's has no base. */
typedef struct zq_RTTI {
    void *stdlibvtable;
    const char *id;
    struct zq_RTTI *rttibase;
} zq_RTTI;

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

/* Numbers to text: plain, qb (a blank in the sign's place) and wide. */
ZQSTRING *zq_BoolToStr(zq_boolean value);
ZQSTRING *zq_IntToStr(int32_t value);
ZQSTRING *zq_IntToStrQB(int32_t value);
zq_wchar *zq_BoolToWstr(zq_boolean value);
zq_wchar *zq_IntToWstr(int32_t value);
ZQSTRING *zq_UIntToStr(uint32_t value);
ZQSTRING *zq_UIntToStrQB(uint32_t value);
zq_wchar *zq_UIntToWstr(uint32_t value);
ZQSTRING *zq_LongintToStr(int64_t value);
ZQSTRING *zq_LongintToStrQB(int64_t value);
zq_wchar *zq_LongintToWstr(int64_t value);
ZQSTRING *zq_ULongintToStr(uint64_t value);
ZQSTRING *zq_ULongintToStrQB(uint64_t value);
zq_wchar *zq_ULongintToWstr(uint64_t value);
ZQSTRING *zq_FloatToStr(float value);
ZQSTRING *zq_FloatToStrQB(float value);
zq_wchar *zq_FloatToWstr(float value);
ZQSTRING *zq_DoubleToStr(double value);
ZQSTRING *zq_DoubleToStrQB(double value);
zq_wchar *zq_DoubleToWstr(double value);

/* MID, MID assignment, STRING, LSET/RSET, ASC, CHR. */
ZQSTRING *zq_StrMid(const ZQSTRING *str, intptr_t start, intptr_t len);
zq_wchar *zq_WstrMid(const zq_wchar *str, intptr_t start, intptr_t len);
void zq_StrAssignMid(ZQSTRING *dst, intptr_t start, intptr_t len, const ZQSTRING *src);
void zq_WstrAssignMid(zq_wchar *dst, intptr_t dstChars, intptr_t start, intptr_t len,
                      const zq_wchar *src);
ZQSTRING *zq_StrFill1(intptr_t count, int32_t code);
zq_wchar *zq_WstrFill1(intptr_t count, int32_t code);
ZQSTRING *zq_StrFill2(intptr_t count, const ZQSTRING *src);
zq_wchar *zq_WstrFill2(intptr_t count, const zq_wchar *src);
void zq_StrLset(ZQSTRING *dst, const ZQSTRING *src);
void zq_WstrLset(zq_wchar *dst, const zq_wchar *src);
void zq_StrRset(ZQSTRING *dst, const ZQSTRING *src);
void zq_WstrRset(zq_wchar *dst, const zq_wchar *src);
uint32_t zq_ASC(const ZQSTRING *str, intptr_t pos);
uint32_t zq_WstrAsc(const zq_wchar *str, intptr_t pos);
ZQSTRING *zq_CHR(int32_t count, ...);
zq_wchar *zq_WstrChr(int32_t count, ...);

/* INSTR, INSTRREV: start first, or last for the reverse search. */
intptr_t zq_StrInstr(intptr_t start, const ZQSTRING *str, const ZQSTRING *pattern);
intptr_t zq_WstrInstr(intptr_t start, const zq_wchar *str, const zq_wchar *pattern);
intptr_t zq_StrInstrAny(intptr_t start, const ZQSTRING *str, const ZQSTRING *chars);
intptr_t zq_WstrInstrAny(intptr_t start, const zq_wchar *str, const zq_wchar *chars);
intptr_t zq_StrInstrRev(const ZQSTRING *str, const ZQSTRING *pattern, intptr_t start);
intptr_t zq_WstrInstrRev(const zq_wchar *str, const zq_wchar *pattern, intptr_t start);
intptr_t zq_StrInstrRevAny(const ZQSTRING *str, const ZQSTRING *chars, intptr_t start);
intptr_t zq_WstrInstrRevAny(const zq_wchar *str, const zq_wchar *chars, intptr_t start);

/* The trims: blanks, a given text (Ex) or any of given characters (Any). */
ZQSTRING *zq_TRIM(const ZQSTRING *str);
zq_wchar *zq_WstrTrim(const zq_wchar *str);
ZQSTRING *zq_TrimAny(const ZQSTRING *str, const ZQSTRING *chars);
zq_wchar *zq_WstrTrimAny(const zq_wchar *str, const zq_wchar *chars);
ZQSTRING *zq_TrimEx(const ZQSTRING *str, const ZQSTRING *pattern);
zq_wchar *zq_WstrTrimEx(const zq_wchar *str, const zq_wchar *pattern);
ZQSTRING *zq_RTRIM(const ZQSTRING *str);
zq_wchar *zq_WstrRTrim(const zq_wchar *str);
ZQSTRING *zq_RTrimAny(const ZQSTRING *str, const ZQSTRING *chars);
zq_wchar *zq_WstrRTrimAny(const zq_wchar *str, const zq_wchar *chars);
ZQSTRING *zq_RTrimEx(const ZQSTRING *str, const ZQSTRING *pattern);
zq_wchar *zq_WstrRTrimEx(const zq_wchar *str, const zq_wchar *pattern);
ZQSTRING *zq_LTRIM(const ZQSTRING *str);
zq_wchar *zq_WstrLTrim(const zq_wchar *str);
ZQSTRING *zq_LTrimAny(const ZQSTRING *str, const ZQSTRING *chars);
zq_wchar *zq_WstrLTrimAny(const zq_wchar *str, const zq_wchar *chars);
ZQSTRING *zq_LTrimEx(const ZQSTRING *str, const ZQSTRING *pattern);
zq_wchar *zq_WstrLTrimEx(const zq_wchar *str, const zq_wchar *pattern);

/* SWAP: each side with its length and fixed-length flag. */
void zq_StrSwap(void *a, intptr_t aLen, int32_t aFixed, void *b, intptr_t bLen, int32_t bFixed);
void zq_WstrSwap(zq_wchar *a, intptr_t aChars, zq_wchar *b, intptr_t bChars);

/* Text to numbers. */
double zq_VAL(const ZQSTRING *str);
double zq_WstrVal(const zq_wchar *str);
zq_boolean zq_VALBOOL(const ZQSTRING *str);
zq_boolean zq_WstrValBool(const zq_wchar *str);
int32_t zq_VALINT(const ZQSTRING *str);
int32_t zq_WstrValInt(const zq_wchar *str);
uint32_t zq_VALUINT(const ZQSTRING *str);
uint32_t zq_WstrValUInt(const zq_wchar *str);
int64_t zq_VALLNG(const ZQSTRING *str);
int64_t zq_WstrValLng(const zq_wchar *str);
uint64_t zq_VALULNG(const ZQSTRING *str);
uint64_t zq_WstrValULng(const zq_wchar *str);

/* HEX, OCT, BIN of a ubyte, ushort, ulong, ulongint or pointer, with a
   digit count in the Ex forms. */
#define ZQ_RADIX_PROTOS(narrow, wide)                                           \
    ZQSTRING *zq_##narrow##_b(uint8_t v);                                       \
    ZQSTRING *zq_##narrow##_s(uint16_t v);                                      \
    ZQSTRING *zq_##narrow##_i(uint32_t v);                                      \
    ZQSTRING *zq_##narrow##_l(uint64_t v);                                      \
    ZQSTRING *zq_##narrow##_p(const void *v);                                   \
    ZQSTRING *zq_##narrow##Ex_b(uint8_t v, int32_t digits);                     \
    ZQSTRING *zq_##narrow##Ex_s(uint16_t v, int32_t digits);                    \
    ZQSTRING *zq_##narrow##Ex_i(uint32_t v, int32_t digits);                    \
    ZQSTRING *zq_##narrow##Ex_l(uint64_t v, int32_t digits);                    \
    ZQSTRING *zq_##narrow##Ex_p(const void *v, int32_t digits);                 \
    zq_wchar *zq_Wstr##wide##_b(uint8_t v);                                     \
    zq_wchar *zq_Wstr##wide##_s(uint16_t v);                                    \
    zq_wchar *zq_Wstr##wide##_i(uint32_t v);                                    \
    zq_wchar *zq_Wstr##wide##_l(uint64_t v);                                    \
    zq_wchar *zq_Wstr##wide##_p(const void *v);                                 \
    zq_wchar *zq_Wstr##wide##Ex_b(uint8_t v, int32_t digits);                   \
    zq_wchar *zq_Wstr##wide##Ex_s(uint16_t v, int32_t digits);                  \
    zq_wchar *zq_Wstr##wide##Ex_i(uint32_t v, int32_t digits);                  \
    zq_wchar *zq_Wstr##wide##Ex_l(uint64_t v, int32_t digits);                  \
    zq_wchar *zq_Wstr##wide##Ex_p(const void *v, int32_t digits);
ZQ_RADIX_PROTOS(HEX, Hex)
ZQ_RADIX_PROTOS(OCT, Oct)
ZQ_RADIX_PROTOS(BIN, Bin)

/* The bytes of numbers as text and back, least significant byte first. */
ZQSTRING *zq_MKD(double v);
ZQSTRING *zq_MKS(float v);
ZQSTRING *zq_MKSHORT(int16_t v);
ZQSTRING *zq_MKI(intptr_t v);
ZQSTRING *zq_MKL(int32_t v);
ZQSTRING *zq_MKLONGINT(int64_t v);
double zq_CVD(const ZQSTRING *str);
float zq_CVS(const ZQSTRING *str);
int16_t zq_CVSHORT(const ZQSTRING *str);
int32_t zq_CVL(const ZQSTRING *str);
int64_t zq_CVLONGINT(const ZQSTRING *str);
double zq_CVDFROMLONGINT(int64_t v);
float zq_CVSFROML(int32_t v);
int32_t zq_CVLFROMS(float v);
int64_t zq_CVLONGINTFROMD(double v);

/* LEFT, RIGHT, SPACE, LCASE, UCASE. */
ZQSTRING *zq_LEFT(const ZQSTRING *str, intptr_t n);
zq_wchar *zq_WstrLeft(const zq_wchar *str, intptr_t n);
void zq_LEFTSELF(const ZQSTRING *str, intptr_t n);
ZQSTRING *zq_RIGHT(const ZQSTRING *str, intptr_t n);
zq_wchar *zq_WstrRight(const zq_wchar *str, intptr_t n);
ZQSTRING *zq_SPACE(intptr_t n);
zq_wchar *zq_WstrSpace(intptr_t n);
ZQSTRING *zq_StrLcase2(const ZQSTRING *str, int32_t mode);
zq_wchar *zq_WstrLcase2(const zq_wchar *str, int32_t mode);
ZQSTRING *zq_StrUcase2(const ZQSTRING *str, int32_t mode);
zq_wchar *zq_WstrUcase2(const zq_wchar *str, int32_t mode);

/* PRINT: file number (0 the console, -1 the printer), the item, the mask of
   what follows it (0x1 new line, 0x2 next print zone, 0x10 qb dialect). */
#define ZQ_PRINT_PROTOS(kind)                                                     \
    void zq_##kind##Void(int32_t fileNum, int32_t mask);                          \
    void zq_##kind##Bool(int32_t fileNum, zq_boolean value, int32_t mask);        \
    void zq_##kind##Byte(int32_t fileNum, int8_t value, int32_t mask);            \
    void zq_##kind##UByte(int32_t fileNum, uint8_t value, int32_t mask);          \
    void zq_##kind##Short(int32_t fileNum, int16_t value, int32_t mask);          \
    void zq_##kind##UShort(int32_t fileNum, uint16_t value, int32_t mask);        \
    void zq_##kind##Int(int32_t fileNum, int32_t value, int32_t mask);            \
    void zq_##kind##UInt(int32_t fileNum, uint32_t value, int32_t mask);          \
    void zq_##kind##Longint(int32_t fileNum, int64_t value, int32_t mask);        \
    void zq_##kind##ULongint(int32_t fileNum, uint64_t value, int32_t mask);      \
    void zq_##kind##Single(int32_t fileNum, float value, int32_t mask);           \
    void zq_##kind##Double(int32_t fileNum, double value, int32_t mask);          \
    void zq_##kind##String(int32_t fileNum, const ZQSTRING *value, int32_t mask); \
    void zq_##kind##Wstr(int32_t fileNum, const zq_wchar *value, int32_t mask);
ZQ_PRINT_PROTOS(Print)
ZQ_PRINT_PROTOS(LPrint)
/* WRITE: the mask is 1 after the last item, 2 when another follows. */
ZQ_PRINT_PROTOS(Write)
void zq_PrintSPC(int32_t fileNum, intptr_t count);
void zq_PrintTab(int32_t fileNum, int32_t column);

/* PRINT USING: the format, then each item (mask 0 when ',' or ';' follows,
   0x80000001 after the last), then the end. */
int32_t zq_PrintUsingInit(const ZQSTRING *format);
int32_t zq_LPrintUsingInit(const ZQSTRING *format);
int32_t zq_PrintUsingStr(int32_t fileNum, const ZQSTRING *value, int32_t mask);
int32_t zq_PrintUsingWstr(int32_t fileNum, const zq_wchar *value, int32_t mask);
int32_t zq_PrintUsingSingle(int32_t fileNum, float value, int32_t mask);
int32_t zq_PrintUsingDouble(int32_t fileNum, double value, int32_t mask);
int32_t zq_PrintUsingLongint(int32_t fileNum, int64_t value, int32_t mask);
int32_t zq_PrintUsingULongint(int32_t fileNum, uint64_t value, int32_t mask);
int32_t zq_PrintUsingBoolean(int32_t fileNum, zq_boolean value, int32_t mask);
int32_t zq_PrintUsingEnd(int32_t fileNum);

/* Runtime errors. */
/* The frame arguments are the address of a marker variable in the frame of
   the procedure that raises the error or installs the handler; a null
   frame restores the handler a procedure replaced. */
void *zq_ErrorThrowAt(int32_t line, const char *module, const void *resume,
                      const void *resumeNext, const void *frame);
void *zq_ErrorThrowEx(int32_t errnum, int32_t line, const char *module, const void *resume,
                      const void *resumeNext, const void *frame);
void *zq_ErrorSetHandler(void *handler, const void *frame);
int32_t zq_ErrorGetNum(void);
int32_t zq_ErrorSetNum(int32_t errnum);
void *zq_ErrorResume(int32_t line, const char *module);
void *zq_ErrorResumeNext(int32_t line, const char *module);
int32_t zq_ErrorGetLineNum(void);
char *zq_ErrorGetFuncName(void);
char *zq_ErrorGetModName(void);
char *zq_ErrorSetModName(const char *name);
char *zq_ErrorSetFuncName(const char *name);
void zq_Assert(const char *file, intptr_t line, const char *func, const char *text);
void zq_AssertW(const char *file, int32_t line, const char *func, const zq_wchar *text);
void zq_AssertWarn(const char *file, int32_t line, const char *func, const char *text);
void zq_AssertWarnW(const char *file, int32_t line, const char *func, const zq_wchar *text);

/* The console. */
int32_t zq_ConsoleView(int32_t firstRow, int32_t lastRow);
uint32_t zq_ReadXY(int32_t column, int32_t row, int32_t colourFlag);
int32_t zq_Width(int32_t columns, int32_t rows);
int32_t zq_WidthDev(const ZQSTRING *device, int32_t width);
int32_t zq_WidthFile(int32_t fileNum, int32_t width);
int32_t zq_Locate(int32_t row, int32_t column, int32_t cursor, int32_t start, int32_t stop);
int32_t zq_GetX(void);
int32_t zq_Pos(int32_t dummy);
int32_t zq_GetY(void);
void zq_Cls(int32_t mode);
int32_t zq_Color(int32_t fg, int32_t bg, int32_t omitted);
ZQSTRING *zq_Inkey(void);
ZQSTRING *zq_InkeyQB(void);
int32_t zq_Getkey(void);
int32_t zq_PageCopy(int32_t src, int32_t dst);
int32_t zq_PageSet(int32_t active, int32_t visible);

/* DATA, READ, RESTORE. */
void zq_DataRestore(void *block);
void zq_DataReadStr(void *dst, intptr_t dstLen, int32_t fixedFlag);
void zq_DataReadWstr(zq_wchar *dst, intptr_t dstChars);
void zq_DataReadBool(zq_boolean *dst);
void zq_DataReadByte(int8_t *dst);
void zq_DataReadShort(int16_t *dst);
void zq_DataReadInt(int32_t *dst);
void zq_DataReadLongint(int64_t *dst);
void zq_DataReadUByte(uint8_t *dst);
void zq_DataReadUShort(uint16_t *dst);
void zq_DataReadUInt(uint32_t *dst);
void zq_DataReadULongint(uint64_t *dst);
void zq_DataReadSingle(float *dst);
void zq_DataReadDouble(double *dst);

/* GOSUB through setjmp: the context is one pointer per procedure. */
void *zq_GosubPush(void **ctx);
int32_t zq_GosubPop(void **ctx);
int32_t zq_GosubReturn(void **ctx);
void zq_GosubExit(void **ctx);

/* Files. Modes: 0 BINARY, 1 RANDOM, 2 INPUT, 3 OUTPUT, 4 APPEND; access
   1 READ, 2 WRITE, 3 READ WRITE; results are error codes. */
int32_t zq_FileOpen(const ZQSTRING *name, uint32_t mode, uint32_t access, uint32_t lock,
                    int32_t fileNum, int32_t recLen);
int32_t zq_FileOpenEncod(const ZQSTRING *name, uint32_t mode, uint32_t access, uint32_t lock,
                         int32_t fileNum, int32_t recLen, const char *encoding);
int32_t zq_FileOpenShort(const ZQSTRING *mode, int32_t fileNum, const ZQSTRING *name,
                         int32_t recLen, const ZQSTRING *access, const ZQSTRING *lock);
#define ZQ_OPEN_DEVICE_PROTO(name)                                                    \
    int32_t name(const ZQSTRING *fileName, uint32_t mode, uint32_t access, uint32_t lock, \
                 int32_t fileNum, int32_t recLen, const char *encoding);
ZQ_OPEN_DEVICE_PROTO(zq_FileOpenCons)
ZQ_OPEN_DEVICE_PROTO(zq_FileOpenErr)
ZQ_OPEN_DEVICE_PROTO(zq_FileOpenPipe)
ZQ_OPEN_DEVICE_PROTO(zq_FileOpenScrn)
ZQ_OPEN_DEVICE_PROTO(zq_FileOpenLpt)
ZQ_OPEN_DEVICE_PROTO(zq_FileOpenCom)
int32_t zq_FileOpenQB(const ZQSTRING *name, uint32_t mode, uint32_t access, uint32_t lock,
                      int32_t fileNum, int32_t recLen);
/* How the CLOSE was written: the program gets the result (data lost there
   is not reported again at the end), a number that is not open is no
   error (the qb dialect). */
enum { ZQ_CLOSE_RESULT_USED = 0x1, ZQ_CLOSE_NOT_OPEN_IGNORED = 0x2 };
int32_t zq_FileClose(int32_t fileNum, int32_t form);
int32_t zq_FileCloseAll(int32_t form);
int32_t zq_FilePut(int32_t fileNum, int32_t pos, const void *data, uintptr_t len);
int32_t zq_FilePutLarge(int32_t fileNum, int64_t pos, const void *data, uintptr_t len);
int32_t zq_FilePutStr(int32_t fileNum, int32_t pos, const void *str, intptr_t len);
int32_t zq_FilePutStrLarge(int32_t fileNum, int64_t pos, const void *str, intptr_t len);
int32_t zq_FilePutArray(int32_t fileNum, int32_t pos, const ZQARRAY *array);
int32_t zq_FilePutArrayLarge(int32_t fileNum, int64_t pos, const ZQARRAY *array);
int32_t zq_FileGet(int32_t fileNum, int32_t pos, void *data, uintptr_t len);
int32_t zq_FileGetLarge(int32_t fileNum, int64_t pos, void *data, uintptr_t len);
int32_t zq_FileGetStr(int32_t fileNum, int32_t pos, void *str, intptr_t len);
int32_t zq_FileGetWstr(int32_t fileNum, int32_t pos, zq_wchar *str, intptr_t chars);
int32_t zq_FileGetStrLarge(int32_t fileNum, int64_t pos, void *str, intptr_t len);
int32_t zq_FileGetWstrLarge(int32_t fileNum, int64_t pos, zq_wchar *str, intptr_t chars);
int32_t zq_FileGetArray(int32_t fileNum, int32_t pos, ZQARRAY *array);
int32_t zq_FileGetArrayLarge(int32_t fileNum, int64_t pos, ZQARRAY *array);
int32_t zq_FileGetIOB(int32_t fileNum, int32_t pos, void *data, uintptr_t len,
                      uintptr_t *bytesRead);
int32_t zq_FileGetLargeIOB(int32_t fileNum, int64_t pos, void *data, uintptr_t len,
                           uintptr_t *bytesRead);
int32_t zq_FileGetStrIOB(int32_t fileNum, int32_t pos, void *str, intptr_t len,
                         uintptr_t *bytesRead);
int32_t zq_FileGetWstrIOB(int32_t fileNum, int32_t pos, zq_wchar *str, intptr_t chars,
                          uintptr_t *bytesRead);
int32_t zq_FileGetStrLargeIOB(int32_t fileNum, int64_t pos, void *str, intptr_t len,
                              uintptr_t *bytesRead);
int32_t zq_FileGetWstrLargeIOB(int32_t fileNum, int64_t pos, zq_wchar *str, intptr_t chars,
                               uintptr_t *bytesRead);
int32_t zq_FileGetArrayIOB(int32_t fileNum, int32_t pos, ZQARRAY *array, uintptr_t *bytesRead);
int32_t zq_FileGetArrayLargeIOB(int32_t fileNum, int64_t pos, ZQARRAY *array,
                                uintptr_t *bytesRead);
int64_t zq_FileTell(int32_t fileNum);
int32_t zq_FileSeek(int32_t fileNum, int32_t pos);
int32_t zq_FileSeekLarge(int32_t fileNum, int64_t pos);
ZQSTRING *zq_FileStrInput(intptr_t count, int32_t fileNum);
zq_wchar *zq_FileWstrInput(intptr_t count, int32_t fileNum);
int32_t zq_FileLineInput(int32_t fileNum, void *dst, intptr_t dstLen, int32_t fixedFlag);
int32_t zq_FileLineInputWstr(int32_t fileNum, zq_wchar *dst, intptr_t dstChars);
int32_t zq_LineInput(const ZQSTRING *prompt, void *dst, intptr_t dstLen, int32_t fixedFlag,
                     int32_t questionMark, int32_t newLine);
int32_t zq_LineInputWstr(const zq_wchar *prompt, zq_wchar *dst, intptr_t dstChars,
                         int32_t questionMark, int32_t newLine);
int32_t zq_FileInput(int32_t fileNum);
int32_t zq_ConsoleInput(const ZQSTRING *prompt, int32_t questionMark, int32_t newLine);
int32_t zq_InputBool(zq_boolean *dst);
int32_t zq_InputByte(int8_t *dst);
int32_t zq_InputUbyte(uint8_t *dst);
int32_t zq_InputShort(int16_t *dst);
int32_t zq_InputUshort(uint16_t *dst);
int32_t zq_InputInt(int32_t *dst);
int32_t zq_InputUint(uint32_t *dst);
int32_t zq_InputLongint(int64_t *dst);
int32_t zq_InputUlongint(uint64_t *dst);
int32_t zq_InputSingle(float *dst);
int32_t zq_InputDouble(double *dst);
int32_t zq_InputString(void *dst, intptr_t dstLen, int32_t fixedFlag);
int32_t zq_InputWstr(zq_wchar *dst, intptr_t dstChars);
int32_t zq_FileLock(int32_t fileNum, uint32_t from, uint32_t to);
int32_t zq_FileLockLarge(int32_t fileNum, int64_t from, int64_t to);
int32_t zq_FileUnlock(int32_t fileNum, uint32_t from, uint32_t to);
int32_t zq_FileUnlockLarge(int32_t fileNum, int64_t from, int64_t to);
int32_t zq_FileFree(void);
int32_t zq_FileEof(int32_t fileNum);
int32_t zq_FileKill(const ZQSTRING *name);
void zq_FileReset(void);
void zq_FileResetEx(int32_t streamNo);
int64_t zq_FileSize(int32_t fileNum);
int64_t zq_FileLocation(int32_t fileNum);
int32_t zq_LPos(int32_t printer);
/* NAME old AS new: sets the error number like every file statement. */
int32_t zq_FileRename(const ZQSTRING *oldName, const ZQSTRING *newName);

/* Dynamic arrays: the bounds follow as one integer lower and upper bound
   per dimension. */
int32_t zq_ArrayRedimEx(ZQARRAY *array, uintptr_t elemLen, int32_t clear, int32_t isString,
                        uintptr_t dims, ...);
int32_t zq_ArrayRedimPresvEx(ZQARRAY *array, uintptr_t elemLen, int32_t clear,
                             int32_t isString, uintptr_t dims, ...);
int32_t zq_ArrayRedimObj(ZQARRAY *array, uintptr_t elemLen, void *ctor, void *dtor,
                         uintptr_t dims, ...);
int32_t zq_ArrayRedimPresvObj(ZQARRAY *array, uintptr_t elemLen, void *ctor, void *dtor,
                              uintptr_t dims, ...);
int32_t zq_ArrayRedimTo(ZQARRAY *dst, ZQARRAY *src, int32_t isString, void *ctor, void *dtor);
void zq_ArrayDestructObj(ZQARRAY *array, void *dtor);
void zq_ArrayDestructStr(ZQARRAY *array);
int32_t zq_ArrayClear(ZQARRAY *array);
int32_t zq_ArrayClearObj(ZQARRAY *array, void *ctor, void *dtor);
int32_t zq_ArrayErase(ZQARRAY *array);
int32_t zq_ArrayEraseObj(ZQARRAY *array, void *ctor, void *dtor);
void zq_ArrayStrErase(ZQARRAY *array);
intptr_t zq_ArrayLBound(const ZQARRAY *array, intptr_t dim);
intptr_t zq_ArrayUBound(const ZQARRAY *array, intptr_t dim);
void *zq_ArraySngBoundChk(uintptr_t index, uintptr_t ubound, int32_t line, const char *module);
void *zq_ArrayBoundChk(intptr_t index, intptr_t lbound, intptr_t ubound, int32_t line,
                       const char *module);

/* Math. */
void zq_Randomize(double seed, int32_t algorithm);
double zq_Rnd(float n);
int32_t zq_SGNi(int32_t v);
int32_t zq_SGNl(int64_t v);
int32_t zq_SGNSingle(float v);
int32_t zq_SGNDouble(double v);
float zq_FIXSingle(float v);
double zq_FIXDouble(double v);
float zq_FRACf(float v);
double zq_FRACd(double v);

/* Memory and the type test. */
void *zq_NullPtrChk(const void *ptr, int32_t line, const char *module);
void zq_MemSwap(void *a, void *b, intptr_t size);
void zq_MemCopyClear(void *dst, uintptr_t dstSize, const void *src, uintptr_t srcSize);
uintptr_t zq_GetMemAvail(int32_t mode);
int32_t zq_IsTypeOf(void *object, void *rtti);

/* Threads, mutexes and condition variables; handles are pointers. */
void *zq_ThreadCreate(void (*proc)(void *), void *param, intptr_t stackSize);
int32_t zq_ThreadWait(void *thread);
void *zq_MutexCreate(void);
int32_t zq_MutexDestroy(void *mutex);
int32_t zq_MutexLock(void *mutex);
int32_t zq_MutexUnlock(void *mutex);
void *zq_CondCreate(void);
int32_t zq_CondDestroy(void *cond);
int32_t zq_CondSignal(void *cond);
int32_t zq_CondBroadcast(void *cond);
int32_t zq_CondWait(void *cond, void *mutex);
/* THREADCALL: procedure, calling-convention code, 0, argument count, then
   per argument its type codes and the address of its value. */
void *zq_ThreadCall(void *proc, int32_t abi, intptr_t zero, int32_t argc, ...);

/* The operating system. */
ZQSTRING *zq_Command(int32_t index);
ZQSTRING *zq_CurDir(void);
ZQSTRING *zq_ExePath(void);
double zq_Timer(void);
ZQSTRING *zq_Time(void);
ZQSTRING *zq_Date(void);
int32_t zq_Shell(const ZQSTRING *command);
ZQSTRING *zq_GetEnviron(const ZQSTRING *name);
int32_t zq_SetEnviron(const ZQSTRING *text);
int32_t zq_Sleep(int32_t ms);
int32_t zq_SleepQB(int32_t seconds);
int32_t zq_SleepEx(int32_t ms, int32_t keysIgnored);
int32_t zq_MkDir(const ZQSTRING *path);
int32_t zq_RmDir(const ZQSTRING *path);
int32_t zq_ChDir(const ZQSTRING *path);
int32_t zq_Beep(void);
int32_t zq_Run(const ZQSTRING *prog, const ZQSTRING *args);
int32_t zq_Chain(const ZQSTRING *prog);
int32_t zq_Exec(const ZQSTRING *prog, const ZQSTRING *args);
ZQSTRING *zq_Dir(const ZQSTRING *mask, int32_t attrs, int32_t *outAttr);
ZQSTRING *zq_Dir64(const ZQSTRING *mask, int32_t attrs, int64_t *outAttr);
ZQSTRING *zq_DirNext(int32_t *outAttr);
ZQSTRING *zq_DirNext64(int64_t *outAttr);
int32_t zq_SetTime(const ZQSTRING *text);
int32_t zq_SetDate(const ZQSTRING *text);
void *zq_DylibLoad(const ZQSTRING *name);
void *zq_DylibSymbol(void *lib, const ZQSTRING *name);
void *zq_DylibSymbolByOrd(void *lib, int16_t ordinal);
int32_t zq_DylibFree(void *lib);

#ifdef __cplusplus
}
#endif

/* Every procedure declared above that has a declaration row, for the test
   that compares them with the compiler's rows. */
#include "zq-rt-procs-list.h"

#endif
