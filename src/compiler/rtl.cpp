// rtl: the plain forms of the runtime-library call builders: they build
// nothing (their trees are released) until each area's builders exist. The
// declarations and the module start and end are in rtl-decl.
#include "rtl.h"

#include "ast.h"

[[gnu::weak]] SyntaxNode *rtlBuildIsTypeOf(SyntaxNode *object, SyntaxNode *typeExpr) {
    astDiscardTree(object);
    astDiscardTree(typeExpr);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildPow(SyntaxNode *x, SyntaxNode *y) {
    astDiscardTree(x);
    astDiscardTree(y);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildLongDiv(uint32_t, SyntaxNode *left, uint32_t, SyntaxNode *right, uint32_t) {
    astDiscardTree(left);
    astDiscardTree(right);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildLongMod(uint32_t, SyntaxNode *left, uint32_t, SyntaxNode *right, uint32_t) {
    astDiscardTree(left);
    astDiscardTree(right);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildMathIntrinsic(int32_t, SyntaxNode *x) {
    astDiscardTree(x);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildMathIntrinsic2(int32_t, SyntaxNode *x, SyntaxNode *y) {
    astDiscardTree(x);
    astDiscardTree(y);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildBoundCheck(SyntaxNode *index, SyntaxNode *lower, SyntaxNode *upper, int32_t, const char *) {
    astDiscardTree(index);
    astDiscardTree(lower);
    astDiscardTree(upper);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildNullPtrCheck(SyntaxNode *pointer, int32_t, const char *) {
    astDiscardTree(pointer);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildArrayErase(SyntaxNode *array, zqbool, zqbool) {
    astDiscardTree(array);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildArrayRedim(SyntaxNode *array, int32_t dimCount, SyntaxNode *const *bounds, zqbool, zqbool) {
    astDiscardTree(array);
    for (int32_t i = 0; bounds != nullptr && i < 2 * dimCount; i++) astDiscardTree(bounds[i]);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildArrayRedimTo(SyntaxNode *dst, SyntaxNode *src, uint32_t, SymbolRecord *) {
    astDiscardTree(dst);
    astDiscardTree(src);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildArrayBound(SyntaxNode *array, SyntaxNode *dimension, zqbool) {
    astDiscardTree(array);
    astDiscardTree(dimension);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildAllocate(int32_t, SyntaxNode *size, uint32_t, SymbolRecord *) {
    astDiscardTree(size);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *rtlBuildDeallocate(int32_t, SyntaxNode *pointer, uint32_t, SymbolRecord *) {
    astDiscardTree(pointer);
    return nullptr;
}
