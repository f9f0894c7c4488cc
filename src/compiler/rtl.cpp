// rtl: the runtime-library interface in its plain form: no runtime procedure
// is declared and the builders build nothing (their trees are released).
#include "rtl.h"

#include "ast.h"

void rtlInitAll() {
}

void rtlEndAll() {
}

SyntaxNode *rtlWrapErrorCheck(SyntaxNode *call) {
    return call;
}

SyntaxNode *rtlBuildProgramInit(SyntaxNode *argc, SyntaxNode *argv) {
    astDiscardTree(argc);
    astDiscardTree(argv);
    return nullptr;
}

zqbool rtlBuildProgramEnd(SyntaxNode *exitCode) {
    astDiscardTree(exitCode);
    return zqTrue;
}

zqbool rtlBuildDataRestore(SymbolRecord *, SyntaxNode *) {
    return zqFalse;
}

SyntaxNode *rtlBuildSetErrorModule(SymbolRecord *, SyntaxNode *text) {
    astDiscardTree(text);
    return nullptr;
}

SyntaxNode *rtlBuildSetErrorFunction(SymbolRecord *, SyntaxNode *text) {
    astDiscardTree(text);
    return nullptr;
}

void rtlBuildOnErrorSet(SyntaxNode *handler, zqbool) {
    astDiscardTree(handler);
}

void rtlBuildErrSet(SyntaxNode *number) {
    astDiscardTree(number);
}

void rtlBuildErrorThrow(SyntaxNode *number, int32_t, const char *) {
    astDiscardTree(number);
}

SyntaxNode *rtlBuildProfileCount() {
    return nullptr;
}

SyntaxNode *rtlBuildGosubPush(SyntaxNode *context) {
    astDiscardTree(context);
    return nullptr;
}

SyntaxNode *rtlBuildGosubPop(SyntaxNode *context) {
    astDiscardTree(context);
    return nullptr;
}

zqbool rtlBuildGosubReturn(SyntaxNode *context) {
    astDiscardTree(context);
    return zqFalse;
}

SyntaxNode *rtlBuildGosubExit(SyntaxNode *context) {
    astDiscardTree(context);
    return nullptr;
}

SyntaxNode *rtlBuildSetJmp(SyntaxNode *jumpBuffer) {
    astDiscardTree(jumpBuffer);
    return nullptr;
}

SyntaxNode *rtlBuildStringAssign(SyntaxNode *target, SyntaxNode *value, zqbool) {
    astDiscardTree(target);
    astDiscardTree(value);
    return nullptr;
}

SyntaxNode *rtlBuildWstringAssign(SyntaxNode *target, SyntaxNode *value, zqbool) {
    astDiscardTree(target);
    astDiscardTree(value);
    return nullptr;
}

SyntaxNode *rtlBuildStringDelete(SyntaxNode *expr) {
    astDiscardTree(expr);
    return nullptr;
}

SyntaxNode *rtlBuildStrAppend(SyntaxNode *target, SyntaxNode *value, zqbool) {
    astDiscardTree(target);
    astDiscardTree(value);
    return nullptr;
}

SyntaxNode *rtlBuildWstrAppend(SyntaxNode *target, SyntaxNode *value) {
    astDiscardTree(target);
    astDiscardTree(value);
    return nullptr;
}

SyntaxNode *rtlBuildStrConcat(SyntaxNode *left, uint32_t, SyntaxNode *right, uint32_t) {
    astDiscardTree(left);
    astDiscardTree(right);
    return nullptr;
}

SyntaxNode *rtlBuildWstrConcat(SyntaxNode *left, uint32_t, SyntaxNode *right, uint32_t) {
    astDiscardTree(left);
    astDiscardTree(right);
    return nullptr;
}

SyntaxNode *rtlBuildStrCompare(SyntaxNode *a, uint32_t, SyntaxNode *b, uint32_t) {
    astDiscardTree(a);
    astDiscardTree(b);
    return nullptr;
}

SyntaxNode *rtlBuildWstrCompare(SyntaxNode *a, SyntaxNode *b) {
    astDiscardTree(a);
    astDiscardTree(b);
    return nullptr;
}

SyntaxNode *rtlBuildStrTempResult(SyntaxNode *expr) {
    astDiscardTree(expr);
    return nullptr;
}

SyntaxNode *rtlBuildStrTempDesc(SyntaxNode *expr) {
    astDiscardTree(expr);
    return nullptr;
}

SyntaxNode *rtlBuildWstrAlloc(SyntaxNode *charCount) {
    astDiscardTree(charCount);
    return nullptr;
}

SyntaxNode *rtlBuildWstrLen(SyntaxNode *wstr) {
    astDiscardTree(wstr);
    return nullptr;
}

SyntaxNode *rtlBuildToString(SyntaxNode *expr, zqbool) {
    astDiscardTree(expr);
    return nullptr;
}

SyntaxNode *rtlBuildToWstring(SyntaxNode *expr) {
    astDiscardTree(expr);
    return nullptr;
}

SyntaxNode *rtlBuildStrToNumber(SyntaxNode *expr, uint32_t) {
    astDiscardTree(expr);
    return nullptr;
}

SyntaxNode *rtlBuildIsTypeOf(SyntaxNode *object, SyntaxNode *typeExpr) {
    astDiscardTree(object);
    astDiscardTree(typeExpr);
    return nullptr;
}

SyntaxNode *rtlBuildPow(SyntaxNode *x, SyntaxNode *y) {
    astDiscardTree(x);
    astDiscardTree(y);
    return nullptr;
}

SyntaxNode *rtlBuildLongDiv(uint32_t, SyntaxNode *left, uint32_t, SyntaxNode *right, uint32_t) {
    astDiscardTree(left);
    astDiscardTree(right);
    return nullptr;
}

SyntaxNode *rtlBuildLongMod(uint32_t, SyntaxNode *left, uint32_t, SyntaxNode *right, uint32_t) {
    astDiscardTree(left);
    astDiscardTree(right);
    return nullptr;
}

SyntaxNode *rtlBuildMathIntrinsic(int32_t, SyntaxNode *x) {
    astDiscardTree(x);
    return nullptr;
}

SyntaxNode *rtlBuildMathIntrinsic2(int32_t, SyntaxNode *x, SyntaxNode *y) {
    astDiscardTree(x);
    astDiscardTree(y);
    return nullptr;
}

SyntaxNode *rtlBuildBoundCheck(SyntaxNode *index, SyntaxNode *lower, SyntaxNode *upper, int32_t, const char *) {
    astDiscardTree(index);
    astDiscardTree(lower);
    astDiscardTree(upper);
    return nullptr;
}

SyntaxNode *rtlBuildNullPtrCheck(SyntaxNode *pointer, int32_t, const char *) {
    astDiscardTree(pointer);
    return nullptr;
}

SyntaxNode *rtlBuildArrayErase(SyntaxNode *array, zqbool, zqbool) {
    astDiscardTree(array);
    return nullptr;
}

SyntaxNode *rtlBuildArrayRedim(SyntaxNode *array, int32_t dimCount, SyntaxNode *const *bounds, zqbool, zqbool) {
    astDiscardTree(array);
    for (int32_t i = 0; bounds != nullptr && i < 2 * dimCount; i++) astDiscardTree(bounds[i]);
    return nullptr;
}

SyntaxNode *rtlBuildArrayRedimTo(SyntaxNode *dst, SyntaxNode *src, uint32_t, SymbolRecord *) {
    astDiscardTree(dst);
    astDiscardTree(src);
    return nullptr;
}

SyntaxNode *rtlBuildArrayBound(SyntaxNode *array, SyntaxNode *dimension, zqbool) {
    astDiscardTree(array);
    astDiscardTree(dimension);
    return nullptr;
}

SyntaxNode *rtlBuildAllocate(int32_t, SyntaxNode *size, uint32_t, SymbolRecord *) {
    astDiscardTree(size);
    return nullptr;
}

SyntaxNode *rtlBuildDeallocate(int32_t, SyntaxNode *pointer, uint32_t, SymbolRecord *) {
    astDiscardTree(pointer);
    return nullptr;
}
