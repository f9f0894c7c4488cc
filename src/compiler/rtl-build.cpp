// rtl-build: the pieces every runtime call builder is made of.
#include "rtl-build.h"

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "rtl-decl.h"
#include "rtl.h"
#include "symb-label.h"
#include "symb-type.h"

SyntaxNode *rtlCallProcWith(SymbolRecord *proc, std::initializer_list<RtlArg> args)
{
    if (!proc) {
        rtlDiscardArgs(args);
        return nullptr;
    }
    SyntaxNode *call = astMakeCall(proc, nullptr);
    for (const RtlArg *arg = args.begin(); arg != args.end(); arg++) {
        if (!rtlAddArg(&call, arg->expr, arg->hint)) {
            for (const RtlArg *rest = arg + 1; rest != args.end(); rest++)
                astDiscardTree(rest->expr);
            return nullptr;
        }
    }
    return call;
}

SyntaxNode *rtlCallWith(int32_t index, const char *name, std::initializer_list<RtlArg> args)
{
    return rtlCallProcWith(rtlFindProc(name, index), args);
}

bool rtlAddArg(SyntaxNode **call, SyntaxNode *expr, TypeWord hint)
{
    if (!*call) {
        astDiscardTree(expr);
        return false;
    }
    if (!expr || !astAddCallArg(*call, expr, hint, -1)) {
        // The refused argument is the trees' to report and release.
        astDiscardTree(*call);
        *call = nullptr;
        return false;
    }
    return true;
}

void rtlDiscardArgs(std::initializer_list<RtlArg> args)
{
    for (const RtlArg &arg : args)
        astDiscardTree(arg.expr);
}

SyntaxNode *rtlIntConst(int64_t value) { return astMakeIntConst(value, btInteger, nullptr); }
SyntaxNode *rtlLongConst(int64_t value) { return astMakeIntConst(value, btLong, nullptr); }
SyntaxNode *rtlUintConst(uint64_t value)
{
    return astMakeIntConst(int64_t(value), btUinteger, nullptr);
}

SyntaxNode *rtlStrLenArg(SyntaxNode *expr)
{
    return rtlIntConst(expr ? rtlCalcStrLenArg(expr, expr->dtype) : -1);
}

SyntaxNode *rtlFixedFlagArg(TypeWord type)
{
    return rtlIntConst(typeLow(type) == btFixString ? -1 : 0);
}

SyntaxNode *rtlWstrSizeArg(SyntaxNode *expr)
{
    return rtlIntConst(expr ? rtlCalcStrLenArg(expr, expr->dtype) : 0);
}

bool rtlIsWstring(TypeWord type) { return typeLow(type) == btWstring; }

bool rtlIsNarrowString(TypeWord type)
{
    TypeWord low = typeLow(type);
    return low == btZstring || low == btString || low == btFixString;
}

int32_t rtlTypeClass(TypeWord type)
{
    return symtabTypeTable[typePtrDepth(type) > 0 ? btPointer : typeBase(type)].typeClass;
}

int32_t rtlSizeOf(TypeWord type)
{
    return symtabTypeTable[typePtrDepth(type) > 0 ? btPointer : typeBase(type)].size;
}

int32_t rtlSizedIndex(TypeWord type)
{
    return symtabTypeTable[typePtrDepth(type) > 0 ? btPointer : typeBase(type)].sizedIndex;
}

SyntaxNode *rtlLabelAddr(SymbolRecord *label)
{
    return astMakeAddrOf(astMakeVar(label, 0, typeNone, nullptr));
}

SymbolRecord *rtlNewLabel() { return symtabCreateLabel(nullptr, lcfDefine); }

int32_t rtlCurrentLine() { return lexerCurrent ? lexerCurrent->line : 0; }

const char *rtlModuleFileName() { return core.inputFile.name; }

SyntaxNode *rtlAddStatement(SyntaxNode *stmt)
{
    return stmt ? astAddStatement(stmt) : nullptr;
}

SyntaxNode *rtlWidthStatement(SyntaxNode *call, bool widthGiven)
{
    if (widthGiven)
        return rtlWrapErrorCheck(call);
    astSetTypeDeep(call, btAny, nullptr);
    return call;
}

bool rtlWidthGiven(const SyntaxNode *width)
{
    return width && !(width->kind == nkConst && astConstInt64Value(width) == -1);
}
