// rtl-system-thread: THREADCALL lowering. The parser builds an ordinary CALL
// of the SUB (so the arguments are checked and converted as for any call);
// here it is taken apart and rebuilt as zq_ThreadCall(proc, abi, 0, count,
// codes and address of argument 1, ...). The runtime copies every value
// before the thread starts, so each address must stay valid until the call
// returns: an argument that is not a variable goes through a temporary of
// the statement, a string is copied into a heap descriptor the thread owns
// (the runtime frees it once the procedure returns), and a BYREF argument
// must name a variable.
#include "rtl-system-thread.h"

#include <vector>

#include "ast-areas.h"
#include "ast-call.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast.h"
#include "diag.h"
#include "rtl-build.h"
#include "rtl-decl.h"
#include "rtl.h"
#include "rtl-tables.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

namespace {

struct ThreadArg {
    SyntaxNode *expr;
    int32_t mode;
};

// Described structures nest at most this deep (the runtime's own limit).
constexpr int32_t maxStructDepth = 8;

bool addCode(SyntaxNode **call, int32_t code, const SymbolRecord *subtype, int32_t depth);

bool addConst(SyntaxNode **call, int64_t value) {
    return rtlAddArg(call, rtlIntConst(value));
}

// The members of an anonymous union inside a structure overlap; the union
// is described as one member of its real size: its widest member when every
// member is a float of one size, else integers of the union's alignment.
struct Member {
    const SymbolRecord *field; // null: a run of integer words
    int32_t wordCode;
    int64_t words;
};

bool isFloatField(const SymbolRecord *f) {
    int32_t code = rtlThreadCallTypeCode(f, zqTrue);
    return code == thcSingle || code == thcDouble;
}

int32_t intCodeOfSize(int64_t size) {
    switch (size) {
    case 1: return thcUbyte;
    case 2: return thcUshort;
    case 4: return thcUlong;
    case 8: return thcUlongint;
    default: return thcNone;
    }
}

// The members of a structure as passed: union groups folded into one.
bool structMembers(const SymbolRecord *udt, std::vector<Member> &out) {
    for (const SymbolRecord *f = symtabFirstField(udt); f != nullptr;) {
        const SymbolRecord *end = (udt->udt.options & uoContainsUnion) != 0
                                      ? symtabNextFieldOutsideUnion(f)
                                      : symtabNextField(f);
        if (symtabNextField(f) == end) {
            out.push_back({f, 0, 0});
            f = end;
            continue;
        }
        int64_t start = f->offset, stop = f->offset, align = 1;
        bool floats = true;
        const SymbolRecord *widest = f;
        for (const SymbolRecord *g = f; g != end; g = symtabNextField(g)) {
            int64_t size = symtabTypeSize(g->type, g->subtype) * (g->var.dimCount > 0 ? 0 : 1);
            if (size <= 0 || rtlThreadCallTypeCode(g, zqTrue) == thcNone) return false;
            if (g->offset < start) start = g->offset;
            if (g->offset + size > stop) stop = g->offset + size;
            int64_t a = symtabTypeAlign(g->type, g->subtype);
            if (a > align) align = a;
            floats = floats && isFloatField(g) && g->offset == f->offset;
            if (size > symtabTypeSize(widest->type, widest->subtype)) widest = g;
        }
        int64_t bytes = stop - start;
        if (floats && bytes == symtabTypeSize(widest->type, widest->subtype)) {
            out.push_back({widest, 0, 0});
        } else {
            int32_t word = intCodeOfSize(align);
            if (word == thcNone || bytes % align != 0) return false;
            out.push_back({nullptr, word, bytes / align});
        }
        f = end;
    }
    return true;
}

bool addStructCodes(SyntaxNode **call, const SymbolRecord *udt, int32_t depth) {
    std::vector<Member> members;
    if (depth >= maxStructDepth || !structMembers(udt, members)) {
        diagError(288, false, nullptr);
        return false;
    }
    int64_t count = 0;
    for (const Member &m : members) count += m.field != nullptr ? 1 : m.words;
    if (!addConst(call, count)) return false;
    for (const Member &m : members) {
        if (m.field == nullptr) {
            for (int64_t i = 0; i < m.words; i++)
                if (!addConst(call, m.wordCode)) return false;
        } else if (!addCode(call, rtlThreadCallTypeCode(m.field, zqTrue), m.field->subtype,
                            depth + 1)) {
            return false;
        }
    }
    return true;
}

bool addCode(SyntaxNode **call, int32_t code, const SymbolRecord *subtype, int32_t depth) {
    if (code == thcNone) {
        diagError(288, false, nullptr);
        return false;
    }
    if (!addConst(call, code)) return false;
    return code != thcStruct || addStructCodes(call, subtype, depth);
}

// The expression as an address that stays valid through the statement: a
// variable's own address, else the address of a temporary assigned first.
SyntaxNode *argAddress(SyntaxNode **expr) {
    SyntaxNode *e = *expr;
    if (e->kind == nkVar) {
        *expr = astMakeAddrOf(e);
        return nullptr;
    }
    SymbolRecord *temp = symtabNewTempVar(e->dtype, e->subtype);
    SyntaxNode *assign = astMakeAssign(astMakeVar(temp, 0, e->dtype, e->subtype), e, assignNoCheck);
    *expr = astMakeAddrOf(astMakeVar(temp, 0, e->dtype, e->subtype));
    return assign;
}

bool isStringType(TypeWord type) {
    TypeWord low = typeLow(type);
    return low == btString || low == btFixString || low == btZstring || low == btWstring;
}

// Whether the address expression of a BYREF argument names storage that
// outlives the statement: no temporary of the call and no call result.
bool namesStorage(const SyntaxNode *e) {
    if (e == nullptr) return true;
    if (e->kind == nkCall || e->kind == nkCallCtor) return false;
    if (e->kind == nkVar && e->sym != nullptr && (e->sym->attrs & saTemp) != 0) return false;
    return namesStorage(e->l) && namesStorage(e->r);
}

// A copy of the string argument in a zeroed heap descriptor; the pointer
// to it goes in a temporary whose address is handed over.
SyntaxNode *stringCopy(SyntaxNode **expr) {
    SyntaxNode *value = *expr;
    if (value->kind == nkAddrOf && value->l != nullptr && isStringType(value->l->dtype) &&
        typePtrDepth(value->l->dtype) == 0)
        value = astUnwrapFirst(value);
    TypeWord strPtr = typeAddPtr(btString);
    SymbolRecord *temp = symtabNewTempVar(strPtr, nullptr);
    SyntaxNode *alloc = rtlCallWith(-1, "callocate",
                                    {{rtlUintConst(1)},
                                     {rtlUintConst(uint64_t(symtabTypeSize(btString, nullptr)))}});
    if (alloc == nullptr) {
        astDiscardTree(value);
        return nullptr;
    }
    SyntaxNode *first = astMakeAssign(astMakeVar(temp, 0, strPtr, nullptr), alloc, assignNoCheck);
    SyntaxNode *target = astMakeDeref(astMakeVar(temp, 0, strPtr, nullptr), btString, nullptr, 0);
    SyntaxNode *second = rtlBuildStringAssign(target, value, zqTrue);
    if (second == nullptr) {
        astDiscardTree(first);
        return nullptr;
    }
    *expr = astMakeAddrOf(astMakeVar(temp, 0, strPtr, nullptr));
    return astMakeLink(first, second, 0);
}

// Whether the expression reads a string temporary (freed with the statement).
bool usesStringTemp(const SyntaxNode *e) {
    if (e == nullptr) return false;
    if (e->kind == nkVar && e->sym != nullptr && (e->sym->attrs & saTemp) != 0 &&
        isStringType(e->sym->type) &&
        (typePtrDepth(e->sym->type) == 0 ||
         (typePtrDepth(e->sym->type) == 1 && typeBase(e->sym->type) == btWstring)))
        return true; // a wide temporary is a WSTRING PTR freed after the statement
    // a runtime call's wide result goes in a temporary freed the same way
    if (e->kind == nkCall && e->sym != nullptr && (e->sym->status & ssRtlProc) != 0 &&
        typePtrDepth(e->dtype) == 1 && typeBase(e->dtype) == btWstring)
        return true;
    return usesStringTemp(e->l) || usesStringTemp(e->r);
}

// The text a ZSTRING PTR argument points to, copied into a heap string;
// the argument becomes the address of the temporary holding the copy's
// descriptor (the runtime passes the descriptor's data).
SyntaxNode *textCopy(SyntaxNode **expr) {
    *expr = astMakeDeref(*expr, btZstring, nullptr, 0);
    return stringCopy(expr);
}

SyntaxNode *linkBefore(SyntaxNode *head, SyntaxNode *stmt) {
    if (stmt == nullptr) return head;
    return head == nullptr ? stmt : astMakeLink(head, stmt, 0);
}

} // namespace

int32_t rtlThreadCallTypeCode(const SymbolRecord *s, zqbool isField) {
    if (symtabHasDims(s)) return isField ? thcNone : thcPointer;
    if (isField && s->var.bitWidth > 0) return thcNone;
    TypeWord type = s->type;
    if (typePtrDepth(type) > 0) return thcPointer;
    int32_t base = typeBase(type);
    switch (base) {
    case btString:
    case btFixString:
        return isField ? thcNone : thcPointer;
    case btStruct: {
        const SymbolRecord *udt = s->subtype;
        if (udt == nullptr || (udt->udt.options & uoUnion) != 0 || udt->udt.fieldPacking != 0)
            return thcNone;
        const SymbolRecord *first = symtabFirstField(udt);
        if (first == nullptr) return thcNone;
        // with an anonymous union inside, the members are described folded
        if ((udt->udt.options & uoContainsUnion) != 0) return thcStruct;
        if (symtabNextField(first) == nullptr) return rtlThreadCallTypeCode(first, zqTrue);
        return thcStruct;
    }
    default:
        break;
    }
    if (base < 0 || base >= typeTableRowCount || base == btBoolean) return thcNone;
    switch (symtabTypeTable[base].sizedIndex) {
    case 1: return thcByte;
    case 2: return thcUbyte;
    case 3: return thcShort;
    case 4: return thcUshort;
    case 5: return thcLong;
    case 6: return thcUlong;
    case 7: return thcLongint;
    case 8: return thcUlongint;
    case 9: return thcSingle;
    case 10: return thcDouble;
    default: return thcNone;
    }
}

SyntaxNode *rtlBuildThreadCall(SyntaxNode *t) {
    if (t == nullptr) return nullptr;
    SymbolRecord *proc = t->sym;
    int32_t n = int32_t(t->payload[cnwArgCount]);
    bool pascal = proc->proc.callConv == ccPascal;
    std::vector<ThreadArg> args(size_t(n > 0 ? n : 1) + 1, ThreadArg{nullptr, 0});
    // The argument list holds the arguments last first (first first under
    // pascal); the array gets them in parameter order.
    SyntaxNode *node = t->r;
    for (int32_t i = 1; i <= n; i++) {
        if (node == nullptr) {
            astDiscardTree(t);
            return nullptr;
        }
        int32_t at = pascal ? i : n - i + 1;
        args[size_t(at)] = {node->l, int32_t(node->payload[0])};
        node->l = nullptr;
        node = node->r;
    }
    astDiscardTree(t);
    auto discardFrom = [&](int32_t from) {
        for (int32_t i = from; i <= n; i++) astDiscardTree(args[size_t(i)].expr);
    };

    int32_t abi;
    int32_t conv = proc->proc.callConv;
    if (conv == ccCdecl || (conv == ccDefault && core.optionValues.targetOs != osWin32))
        abi = 1;
    else if ((conv == ccStdcall || conv == ccStdcallMs || conv == ccDefault) &&
             core.optionValues.targetOs == osWin32)
        abi = 0;
    else
        abi = -1;
    if (abi < 0) {
        diagError(288, false, nullptr);
        discardFrom(1);
        return nullptr;
    }
    SyntaxNode *call = rtlCallWith(rpiThreadCall, "zq_ThreadCall",
                                   {{astComposeVarAddr(proc)}, {rtlLongConst(abi)},
                                    {rtlIntConst(0)}, {rtlLongConst(n)}});
    if (call == nullptr) {
        discardFrom(1);
        return nullptr;
    }
    SyntaxNode *stmts = nullptr;
    SymbolRecord *param = proc->proc.params.head;
    for (int32_t i = 1; i <= n; i++, param = param != nullptr ? param->next : nullptr) {
        SyntaxNode *expr = args[size_t(i)].expr;
        bool ok = param != nullptr && expr != nullptr;
        int32_t code = thcNone;
        int32_t mode = ok ? param->param.mode : pmNone;
        if (ok) {
            code = rtlThreadCallTypeCode(param, zqFalse);
            if (mode == pmByRef || mode == pmByDesc) code = code == thcNone ? thcNone : thcPointer;
            else if (mode != pmByVal) code = thcNone;
        }
        bool isString = ok && param->type == btString && (mode == pmByRef || mode == pmByVal);
        // a ZSTRING PTR into a string temporary of the statement: the text is
        // copied; a WSTRING PTR into one is refused
        bool isTextPtr = ok && mode == pmByVal && typePtrDepth(param->type) == 1 &&
                         (typeBase(param->type) == btZstring ||
                          typeBase(param->type) == btWstring) &&
                         usesStringTemp(expr);
        if (isTextPtr && typeBase(param->type) == btWstring) {
            diagErrorInParam(proc, i, nullptr, 288);
            ok = false;
        }
        if (ok && !isString && (mode == pmByRef || mode == pmByDesc) && !namesStorage(expr)) {
            // the thread would get the address of a temporary freed with the statement
            diagErrorInParam(proc, i, nullptr, 288);
            ok = false;
        }
        if (isString) code = thcOwnedString;
        if (isTextPtr) code = thcOwnedText;
        ok = ok && addCode(&call, code, param->subtype, 0);
        if (!ok) {
            astDiscardTree(expr);
            args[size_t(i)].expr = nullptr;
            discardFrom(i + 1);
            astDiscardTree(call);
            astDiscardTree(stmts);
            return nullptr;
        }
        args[size_t(i)].expr = nullptr;
        SyntaxNode *pre = nullptr;
        if (isTextPtr) {
            pre = textCopy(&expr);
        } else {
            pre = isString ? stringCopy(&expr) : argAddress(&expr);
        }
        if ((isString || isTextPtr) && pre == nullptr) {
            discardFrom(i + 1);
            astDiscardTree(call);
            astDiscardTree(stmts);
            return nullptr;
        }
        stmts = linkBefore(stmts, pre);
        if (!isString && mode == pmByRef && args[size_t(i)].mode != pmByVal &&
            typeBase(expr->dtype) == btAny && expr->kind != nkAddrOf) {
            stmts = linkBefore(stmts, argAddress(&expr));
        }
        if (!rtlAddArg(&call, expr)) {
            discardFrom(i + 1);
            astDiscardTree(stmts);
            return nullptr;
        }
    }
    return stmts == nullptr ? call : astMakeLink(stmts, call, 2);
}
