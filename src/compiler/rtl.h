// rtl: the runtime-library interface: per-module declaration of the runtime
// procedures, and the builders of the trees that call them. Every builder
// takes ownership of the trees it is given; a null result means an argument
// was refused and nothing was built; a builder that appends a statement adds
// it to the current procedure.
#pragma once

#include "zq.h"

// The callback of a runtime procedure's declaration, run whenever a call of
// it is built (adds link libraries, sets optGfx or optMultithreaded).
using DeclRowCallback = zqbool (*)(SymbolRecord *proc);

// Start and end for one module: the runtime procedures are declared in the
// module's symbol table; the end frees the argument pool and the lookup cache.
void rtlInitAll();
void rtlEndAll();

// The statement form of a call returning an error code: with error checks
// a non-zero result jumps to what the runtime's dispatcher returns; with
// RESUME support a label goes before it.
SyntaxNode *rtlWrapErrorCheck(SyntaxNode *call);
SyntaxNode *rtlBuildErrorThrowAt(SymbolRecord *resumeLabel, SymbolRecord *nextLabel);
SyntaxNode *rtlBuildErrGet();
void rtlBuildResume(zqbool isNext);

// Program start and end, DATA and error handling.
SyntaxNode *rtlBuildProgramInit(SyntaxNode *argc, SyntaxNode *argv);
zqbool rtlBuildProgramEnd(SyntaxNode *exitCode);
zqbool rtlBuildDataRestore(SymbolRecord *label, SyntaxNode *after);
SyntaxNode *rtlBuildSetErrorModule(SymbolRecord *proc, SyntaxNode *text);
SyntaxNode *rtlBuildSetErrorFunction(SymbolRecord *proc, SyntaxNode *text);
void rtlBuildOnErrorSet(SyntaxNode *handler, zqbool local);
void rtlBuildErrSet(SyntaxNode *number);
void rtlBuildErrorThrow(SyntaxNode *number, int32_t line, const char *moduleName);
SyntaxNode *rtlBuildProfileCount();
// The processor check of main's start; false when a statement failed.
zqbool rtlEmitCpuCheck();
// Adds the profiler's start-up call.
void rtlBuildProfileStart();
SyntaxNode *rtlBuildAtExit(SyntaxNode *procAddress);

// PRINT, LPRINT and WRITE: one call per item (a null item ends the line or
// prints nothing), added as a statement; false when the item is refused.
zqbool rtlBuildPrint(SyntaxNode *fileNum, zqbool commaFollows, zqbool semicolonFollows,
                     SyntaxNode *item, zqbool isLprint);
zqbool rtlBuildPrintSpcTab(SyntaxNode *fileNum, SyntaxNode *count, zqbool isTab,
                           zqbool isLprint);
zqbool rtlBuildWrite(SyntaxNode *fileNum, zqbool separatorFollows, SyntaxNode *item);
zqbool rtlBuildPrintUsingBegin(SyntaxNode *format, zqbool isLprint);
zqbool rtlBuildPrintUsingItem(SyntaxNode *fileNum, SyntaxNode *item, zqbool commaFollows,
                              zqbool semicolonFollows, zqbool isLprint);
zqbool rtlBuildPrintUsingEnd(SyntaxNode *fileNum, zqbool isLprint);
// WIDTH "device"[, width]; the statement form adds the call and returns it too.
SyntaxNode *rtlBuildDeviceWidth(SyntaxNode *device, SyntaxNode *width, zqbool isFunction);

// GOSUB.
SyntaxNode *rtlBuildGosubPush(SyntaxNode *context);
SyntaxNode *rtlBuildGosubPop(SyntaxNode *context);
zqbool rtlBuildGosubReturn(SyntaxNode *context);
SyntaxNode *rtlBuildGosubExit(SyntaxNode *context);
SyntaxNode *rtlBuildSetJmp(SyntaxNode *jumpBuffer);

// Strings.
SyntaxNode *rtlBuildStringAssign(SyntaxNode *target, SyntaxNode *value, zqbool isInit);
SyntaxNode *rtlBuildWstringAssign(SyntaxNode *target, SyntaxNode *value, zqbool isInit);
SyntaxNode *rtlBuildStringDelete(SyntaxNode *expr);
SyntaxNode *rtlBuildStrAppend(SyntaxNode *target, SyntaxNode *value, zqbool mayAlias);
SyntaxNode *rtlBuildWstrAppend(SyntaxNode *target, SyntaxNode *value);
SyntaxNode *rtlBuildStrConcat(SyntaxNode *left, uint32_t leftType, SyntaxNode *right,
                              uint32_t rightType);
SyntaxNode *rtlBuildWstrConcat(SyntaxNode *left, uint32_t leftType, SyntaxNode *right,
                               uint32_t rightType);
SyntaxNode *rtlBuildStrCompare(SyntaxNode *a, uint32_t aType, SyntaxNode *b, uint32_t bType);
SyntaxNode *rtlBuildWstrCompare(SyntaxNode *a, SyntaxNode *b);
SyntaxNode *rtlBuildStrTempResult(SyntaxNode *expr);
// Null, the expression left to the caller, when it is neither a zstring
// nor a fixed-length string.
SyntaxNode *rtlBuildStrTempDesc(SyntaxNode *expr);
SyntaxNode *rtlBuildWstrAlloc(SyntaxNode *charCount);
SyntaxNode *rtlBuildWstrLen(SyntaxNode *wstr);
SyntaxNode *rtlBuildToString(SyntaxNode *expr, zqbool qbForm);
SyntaxNode *rtlBuildToWstring(SyntaxNode *expr);
SyntaxNode *rtlBuildStrToNumber(SyntaxNode *expr, uint32_t targetType);
SyntaxNode *rtlBuildIsTypeOf(SyntaxNode *object, SyntaxNode *typeExpr);
SyntaxNode *rtlBuildWstrFromNarrow(SyntaxNode *target, SyntaxNode *value, uint32_t valueType);
SyntaxNode *rtlBuildWstrToNarrowAssign(SyntaxNode *target, uint32_t targetType,
                                       SyntaxNode *value, zqbool isInit);
SyntaxNode *rtlBuildWstrConcatWideNarrow(SyntaxNode *wide, SyntaxNode *narrow,
                                         uint32_t narrowType);
SyntaxNode *rtlBuildWstrConcatNarrowWide(SyntaxNode *narrow, uint32_t narrowType,
                                         SyntaxNode *wide);
SyntaxNode *rtlBuildWstrToStr(SyntaxNode *wide);
SyntaxNode *rtlBuildStrToWstr(SyntaxNode *narrow);
SyntaxNode *rtlBuildStrLen(SyntaxNode *expr);

// String functions. A null length of MID means the rest of the text; a null
// start of INSTR 1, of INSTRREV the end; a null position of ASC 1.
SyntaxNode *rtlBuildMid(SyntaxNode *text, SyntaxNode *start, SyntaxNode *length);
// MID(target, start[, length]) = value, added as a statement (returned).
SyntaxNode *rtlBuildMidAssign(SyntaxNode *target, SyntaxNode *start, SyntaxNode *length,
                              SyntaxNode *value);
zqbool rtlBuildLsetRset(SyntaxNode *target, SyntaxNode *value, zqbool isRset);
SyntaxNode *rtlBuildStringFill(SyntaxNode *count, SyntaxNode *fill);
SyntaxNode *rtlBuildWstringFill(SyntaxNode *count, SyntaxNode *fill);
SyntaxNode *rtlBuildAsc(SyntaxNode *text, SyntaxNode *position);
SyntaxNode *rtlBuildChr(int32_t count, SyntaxNode *const *codes, zqbool isWide);
SyntaxNode *rtlBuildInstr(SyntaxNode *start, SyntaxNode *text, SyntaxNode *pattern,
                          zqbool isAny);
SyntaxNode *rtlBuildInstrRev(SyntaxNode *start, SyntaxNode *text, SyntaxNode *pattern,
                             zqbool isAny);
SyntaxNode *rtlBuildTrim(SyntaxNode *text, SyntaxNode *chars, zqbool isAny);
SyntaxNode *rtlBuildRTrim(SyntaxNode *text, SyntaxNode *chars, zqbool isAny);
SyntaxNode *rtlBuildLTrim(SyntaxNode *text, SyntaxNode *chars, zqbool isAny);
// LCASE/UCASE; a literal with mode 1 is folded into a literal.
SyntaxNode *rtlBuildCaseConvert(SyntaxNode *text, SyntaxNode *mode, zqbool isLcase);
SymbolRecord *rtlFoldCaseLiteral(SymbolRecord *literal, zqbool isLcase);
zqbool rtlBuildStrSwap(SyntaxNode *a, SyntaxNode *b);
zqbool rtlBuildWstrSwap(SyntaxNode *a, SyntaxNode *b);

// Arithmetic.
SyntaxNode *rtlBuildPow(SyntaxNode *x, SyntaxNode *y);
SyntaxNode *rtlBuildLongDiv(uint32_t resultType, SyntaxNode *left, uint32_t leftType,
                            SyntaxNode *right, uint32_t rightType);
SyntaxNode *rtlBuildLongMod(uint32_t resultType, SyntaxNode *left, uint32_t leftType,
                            SyntaxNode *right, uint32_t rightType);
SyntaxNode *rtlBuildMathIntrinsic(int32_t op, SyntaxNode *x);
SyntaxNode *rtlBuildMathIntrinsic2(int32_t op, SyntaxNode *x, SyntaxNode *y);

// Run-time checks.
SyntaxNode *rtlBuildBoundCheck(SyntaxNode *index, SyntaxNode *lower, SyntaxNode *upper,
                               int32_t line, const char *moduleName);
SyntaxNode *rtlBuildNullPtrCheck(SyntaxNode *pointer, int32_t line, const char *moduleName);

// Arrays; bounds holds dimCount pairs of lower and upper bound.
SyntaxNode *rtlBuildArrayErase(SyntaxNode *array, zqbool isErase, zqbool checkFlag);
SyntaxNode *rtlBuildArrayRedim(SyntaxNode *array, int32_t dimCount, SyntaxNode *const *bounds,
                               zqbool preserve, zqbool clear);
SyntaxNode *rtlBuildArrayRedimTo(SyntaxNode *dst, SyntaxNode *src, uint32_t elemType,
                                 SymbolRecord *elemSubtype);
SyntaxNode *rtlBuildArrayBound(SyntaxNode *array, SyntaxNode *dimension, zqbool isLower);

// Memory.
SyntaxNode *rtlBuildAllocate(int32_t op, SyntaxNode *size, uint32_t type, SymbolRecord *subtype);
SyntaxNode *rtlBuildDeallocate(int32_t op, SyntaxNode *pointer, uint32_t type,
                               SymbolRecord *subtype);
