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

SyntaxNode *rtlWrapErrorCheck(SyntaxNode *call);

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
SyntaxNode *rtlBuildStrTempDesc(SyntaxNode *expr);
SyntaxNode *rtlBuildWstrAlloc(SyntaxNode *charCount);
SyntaxNode *rtlBuildWstrLen(SyntaxNode *wstr);
SyntaxNode *rtlBuildToString(SyntaxNode *expr, zqbool qbForm);
SyntaxNode *rtlBuildToWstring(SyntaxNode *expr);
SyntaxNode *rtlBuildStrToNumber(SyntaxNode *expr, uint32_t targetType);
SyntaxNode *rtlBuildIsTypeOf(SyntaxNode *object, SyntaxNode *typeExpr);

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
