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

// Arrays; bounds holds dimCount pairs of lower and upper bound. REDIM gives
// the error-checked tree for the caller to add; destruction of an array
// that needs none gives null.
SyntaxNode *rtlBuildArrayClear(SyntaxNode *array);
void rtlCheckElemCtor(SymbolRecord *ctor, zqbool checkAccess, zqbool isErase);
void rtlCheckElemDtor(SymbolRecord *dtor, zqbool checkAccess, zqbool isErase);
void rtlElemCtorDtor(uint32_t type, SymbolRecord *subtype, SymbolRecord **ctor,
                     SymbolRecord **dtor);
SyntaxNode *rtlProcAddrOrZero(SymbolRecord *proc);
SyntaxNode *rtlBuildArrayErase(SyntaxNode *array, zqbool isErase, zqbool checkFlag);
SyntaxNode *rtlBuildArrayRedim(SyntaxNode *array, int32_t dimCount, SyntaxNode *const *bounds,
                               zqbool preserve, zqbool clear);
SyntaxNode *rtlBuildArrayRedimTo(SyntaxNode *dst, SyntaxNode *src, uint32_t elemType,
                                 SymbolRecord *elemSubtype);
SyntaxNode *rtlBuildArrayBound(SyntaxNode *array, SyntaxNode *dimension, zqbool isLower);

// Memory: SWAP and LSET of blocks (added as statements), NEW and DELETE.
zqbool rtlBuildMemSwap(SyntaxNode *a, SyntaxNode *b);
zqbool rtlBuildMemCopyClear(SyntaxNode *dst, int64_t dstSize, SyntaxNode *src, int64_t srcSize);
SyntaxNode *rtlBuildAllocate(int32_t op, SyntaxNode *size, uint32_t type, SymbolRecord *subtype);
SyntaxNode *rtlBuildDeallocate(int32_t op, SyntaxNode *pointer, uint32_t type,
                               SymbolRecord *subtype);

// INPUT and LINE INPUT: the start (a file number or a prompt), then one call
// per target; each added as a statement, false when refused.
zqbool rtlBuildInputBegin(zqbool isFile, SyntaxNode *fileOrPrompt, zqbool questionMark,
                          zqbool newLine);
zqbool rtlBuildInputItem(SyntaxNode *target);
zqbool rtlBuildLineInput(zqbool isFile, SyntaxNode *fileOrPrompt, SyntaxNode *target,
                         zqbool questionMark, zqbool newLine);
zqbool rtlBuildLineInputWide(zqbool isFile, SyntaxNode *fileOrPrompt, SyntaxNode *target,
                             zqbool questionMark, zqbool newLine);

// Files. Statement forms (isFunction false) add the error-checked call and
// return it too; function forms return the call. Kind: 0 a file, 1 CONS,
// 2 ERR, 3 PIPE, 4 SCRN, 5 LPT, 6 COM, other values the short device form.
SyntaxNode *rtlBuildFileOpen(SyntaxNode *fileName, SyntaxNode *mode, SyntaxNode *access,
                             SyntaxNode *lock, SyntaxNode *fileNum, SyntaxNode *recordLength,
                             SyntaxNode *encoding, zqbool isFunction, int32_t kind);
SyntaxNode *rtlBuildFileOpenShort(SyntaxNode *fileName, SyntaxNode *modeText,
                                  SyntaxNode *accessText, SyntaxNode *lockText,
                                  SyntaxNode *fileNum, SyntaxNode *recordLength, zqbool isFunction);
// How a CLOSE was written, passed to the library beside the file number:
// the program gets the result (the function form, so data lost there is
// not reported again at the end), and a number that is not open is no
// error (the qb dialect).
enum CloseForm : int32_t { cfResultUsed = 0x1, cfNotOpenIgnored = 0x2 };
SyntaxNode *rtlBuildFileClose(SyntaxNode *fileNum, zqbool isFunction);
zqbool rtlBuildFileSeek(SyntaxNode *fileNum, SyntaxNode *position);
SyntaxNode *rtlBuildFileTell(SyntaxNode *fileNum);
SyntaxNode *rtlBuildFilePut(SyntaxNode *fileNum, SyntaxNode *position, SyntaxNode *data,
                            SyntaxNode *count, zqbool isFunction);
SyntaxNode *rtlBuildFilePutArray(SyntaxNode *fileNum, SyntaxNode *position, SyntaxNode *array,
                                 zqbool isFunction);
SyntaxNode *rtlBuildFileGet(SyntaxNode *fileNum, SyntaxNode *position, SyntaxNode *data,
                            SyntaxNode *count, SyntaxNode *bytesRead, zqbool isFunction);
SyntaxNode *rtlBuildFileGetArray(SyntaxNode *fileNum, SyntaxNode *position, SyntaxNode *array,
                                 SyntaxNode *bytesRead, zqbool isFunction);
// INPUT$ (WINPUT$ with the wide keyword's token).
SyntaxNode *rtlBuildInputChars(SyntaxNode *count, SyntaxNode *fileNum, int32_t keywordToken);
zqbool rtlBuildFileLock(zqbool isLock, SyntaxNode *fileNum, SyntaxNode *from, SyntaxNode *to);
// NAME old AS new (the new name comes first).
SyntaxNode *rtlBuildFileRename(SyntaxNode *newName, SyntaxNode *oldName, zqbool isFunction);
// WIDTH #f[, width]: without a width a query, never error-checked.
SyntaxNode *rtlBuildFileWidth(SyntaxNode *fileNum, SyntaxNode *width, zqbool isFunction);

// Console: VIEW PRINT (the caller adds the call), WIDTH (statement form
// error-checked unless it is a query), COLOR, page selection, SCREEN().
SyntaxNode *rtlBuildViewPrint(SyntaxNode *firstRow, SyntaxNode *lastRow);
SyntaxNode *rtlBuildScreenWidth(SyntaxNode *columns, SyntaxNode *rows, zqbool isFunction);
SyntaxNode *rtlBuildColor(SyntaxNode *foreground, SyntaxNode *background, zqbool isFunction);
SyntaxNode *rtlBuildPageSet(SyntaxNode *active, SyntaxNode *visible, zqbool isFunction);
SyntaxNode *rtlBuildScreenRead(SyntaxNode *row, SyntaxNode *column, SyntaxNode *colourFlag);
// READ into one variable, added as a statement; false for a type no DATA
// item can be read into.
zqbool rtlBuildDataRead(SyntaxNode *target);
