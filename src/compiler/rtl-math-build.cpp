// rtl-math-build: the calls of the operators that become runtime or C
// library calls (power, 64-bit division and remainder on 32-bit code, the
// unary math a backend refuses), the null-pointer check, SWAP and LSET of
// memory blocks, NEW and DELETE storage, and the type test.
#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "rtl-build.h"
#include "rtl-decl.h"
#include "rtl.h"
#include "symb-lookup.h"
#include "symb-udt.h"

SyntaxNode *rtlBuildPow(SyntaxNode *x, SyntaxNode *y)
{
    return rtlCallWith(rpiPow, "zq_Pow", {{x}, {y}});
}

SyntaxNode *rtlBuildLongDiv(uint32_t resultType, SyntaxNode *left, uint32_t leftType,
                            SyntaxNode *right, uint32_t rightType)
{
    if (typeLow(resultType) == btLongint)
        return rtlCallWith(rpiDivdi3, "zq___divdi3", {{left, leftType}, {right, rightType}});
    return rtlCallWith(rpiUdivdi3, "zq___udivdi3", {{left, leftType}, {right, rightType}});
}

SyntaxNode *rtlBuildLongMod(uint32_t resultType, SyntaxNode *left, uint32_t leftType,
                            SyntaxNode *right, uint32_t rightType)
{
    if (typeLow(resultType) == btLongint)
        return rtlCallWith(rpiModdi3, "zq___moddi3", {{left, leftType}, {right, rightType}});
    return rtlCallWith(rpiUmoddi3, "zq___umoddi3", {{left, leftType}, {right, rightType}});
}

// The overload sets of the math operators a backend may refuse.
struct MathSet {
    int32_t op;
    const char *name;
    int32_t index;
};
constexpr MathSet mathSets[] = {
    {opAbs, "{abs}", rpiAbs},    {opSgn, "{sgn}", rpiSgn},   {opAsin, "{asin}", rpiAsin},
    {opAcos, "{acos}", rpiAcos}, {opTan, "{tan}", rpiTan},   {opAtan, "{atan}", rpiAtan},
    {opFix, "{fix}", rpiFix},    {opFrac, "{frac}", rpiFrac}, {opAtan2, "{atan2}", rpiAtan2},
};

static SyntaxNode *overloadedMath(int32_t op, SyntaxNode *x, SyntaxNode *y)
{
    for (const MathSet &set : mathSets) {
        if (set.op != op)
            continue;
        SymbolRecord *proc = rtlFindProc(set.name, set.index);
        if (!proc)
            break;
        return rtlBuildOverloadedCall(proc, x, y);
    }
    return nullptr;
}

// Null (the operands left to the caller) for an operator without a set.
SyntaxNode *rtlBuildMathIntrinsic(int32_t op, SyntaxNode *x)
{
    return op == opAtan2 ? nullptr : overloadedMath(op, x, nullptr);
}

SyntaxNode *rtlBuildMathIntrinsic2(int32_t op, SyntaxNode *x, SyntaxNode *y)
{
    return op == opAtan2 ? overloadedMath(op, x, y) : nullptr;
}

SyntaxNode *rtlBuildNullPtrCheck(SyntaxNode *pointer, int32_t line, const char *moduleName)
{
    TypeWord anyPtr = typeAddPtr(btAny);
    SyntaxNode *plain =
        pointer ? astMakeConversion(anyPtr, nullptr, pointer, convNoConstWarning, nullptr) : nullptr;
    if (!plain) {
        astDiscardTree(pointer);
        return nullptr;
    }
    return rtlCallWith(rpiNullPtrChk, "zq_NullPtrChk",
                       {{plain, anyPtr}, {rtlLongConst(line)},
                        {astMakeZstrLiteral(moduleName ? moduleName : "")}});
}

zqbool rtlBuildMemSwap(SyntaxNode *a, SyntaxNode *b)
{
    if (!a || !b) {
        rtlDiscardArgs({{a}, {b}});
        return zqFalse;
    }
    SyntaxNode *size = rtlIntConst(rtlCalcArgSize(a));
    SyntaxNode *call = rtlCallWith(rpiMemSwap, "zq_MemSwap", {{a}, {b}, {size}});
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}

zqbool rtlBuildMemCopyClear(SyntaxNode *dst, int64_t dstSize, SyntaxNode *src, int64_t srcSize)
{
    SyntaxNode *call = rtlCallWith(rpiMemCopyClear, "zq_MemCopyClear",
                                   {{dst}, {rtlUintConst(uint64_t(dstSize))}, {src},
                                    {rtlUintConst(uint64_t(srcSize))}});
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}

// NEW and DELETE use the structure's own operator when it has one (reported
// when it is not accessible here, and used all the same), else the C
// library's allocation.
static SyntaxNode *storageCall(int32_t op, SyntaxNode *arg, uint32_t type, SymbolRecord *subtype,
                               bool isNew)
{
    if (typeLow(type) == btStruct && subtype) {
        int32_t own = op == opNew ? opNewSelf : op == opNewVec ? opNewVecSelf
                    : op == opDel ? opDelSelf : opDelVecSelf;
        SymbolRecord *proc = symtabFindOpOverloads(subtype, own);
        if (proc) {
            if (!symtabIsVisibleHere(proc))
                diagError(202, false, nullptr);
            return rtlCallProcWith(proc, {{arg}});
        }
    }
    return isNew ? rtlCallWith(rpiAllocate, "allocate", {{arg}})
                 : rtlCallWith(rpiDeallocate, "deallocate", {{arg}});
}

SyntaxNode *rtlBuildAllocate(int32_t op, SyntaxNode *size, uint32_t type, SymbolRecord *subtype)
{
    return storageCall(op, size, type, subtype, true);
}

SyntaxNode *rtlBuildDeallocate(int32_t op, SyntaxNode *pointer, uint32_t type,
                               SymbolRecord *subtype)
{
    return storageCall(op, pointer, type, subtype, false);
}

SyntaxNode *rtlBuildIsTypeOf(SyntaxNode *object, SyntaxNode *typeExpr)
{
    return rtlCallWith(rpiIsTypeOf, "zq_IsTypeOf", {{object}, {typeExpr}});
}
