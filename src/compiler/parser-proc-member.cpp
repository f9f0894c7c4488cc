// parser-proc-member: the member paths of procedure headers: the method
// prototypes of a TYPE body, the attribute rules of constructors,
// destructors and properties, and the signature rules of operators.
#include "diag.h"
#include "lex.h"
#include "parser-decl.h"
#include "parser-proc.h"
#include "symb-proc.h"
#include "symb-udt.h"
#include "symb.h"

namespace {

// Depends on the enumeration order: the new and delete operators must stay contiguous from
// opNewSelf to opDelVecSelf.
bool isStaticOp(int32_t op) { return op >= opNewSelf && op <= opDelVecSelf; }

// paramCount includes THIS when pfMethod is set: a method with a stored count of 2 has 1 parameter
// of its own.
int32_t ownParams(const SymbolRecord *shell) {
    return shell->proc.paramCount - ((shell->procFlags & pfMethod) ? 1 : 0);
}

// The n-th parameter after THIS (0-based), or null.
SymbolRecord *ownParam(const SymbolRecord *shell, int32_t n) {
    // For a method with parameters THIS, a, b, index 1 yields b; an index past the end yields null
    // instead of failing.
    SymbolRecord *p = shell->proc.params.head;
    if (p != nullptr && (shell->procFlags & pfMethod)) p = p->next;
    for (; p != nullptr && n > 0; n--) p = p->next;
    return p;
}

// Enums and forward references count as user types, but a pointer to one does not. Null gives
// false, so callers may pass the result of ownParam unchecked.
bool isUserType(const SymbolRecord *p) {
    if (p == nullptr || typePtrDepth(p->type) != 0) return false;
    int32_t b = typeBase(p->type);
    return b == btStruct || b == btEnum || b == btFwdRef;
}

// The subtype is compared by identity, so only the very same structure matches, by value and not
// through a pointer.
bool isParentType(const SymbolRecord *p, const SymbolRecord *udt) {
    return p != nullptr && typePtrDepth(p->type) == 0 && typeBase(p->type) == btStruct &&
           p->subtype == udt;
}

// Parameter counts: {member min, member max, global min, global max}.
struct OpArity {
    // THIS is not counted in these numbers; they are compared with the result of ownParams.
    int32_t memberMin, memberMax, globalMin, globalMax;
};

OpArity arityOf(int32_t op) {
    // Also relies on enumeration order: the assignment operators come first and end with
    // opConcatSelf.
    if (op <= opConcatSelf) return {1, 1, 1, 1};
    if (isStaticOp(op)) return {1, 1, 1, 1};
    switch (op) {
    case opPtrIndex: return {1, 1, 1, 1};
    case opFor:
    case opStep: return {0, 1, 0, 1};
    case opNext: return {1, 2, 1, 2};
    case opCast: return {0, 0, 0, 0};
    case opAddrOf:
    case opDeref:
    case opFldDeref: return {0, 0, 1, 1};
    default: break;
    }
    // The rest follow their node kind. A binary operator takes two parameters globally but one as
    // a member, where THIS is the other operand; a unary one takes one or none.
    int32_t kind = astOperatorTable[op].nodeKind;
    if (kind == nkBop || kind == nkComp) return {1, 1, 2, 2};
    return {0, 0, 1, 1};
}

} // namespace

// Each forbidden attribute is reported and then cleared, so the header is processed further with a
// valid set. Several errors can come from one call; for a property only STATIC is tested.
void procCheckMemberAttrs(int32_t kind, uint32_t *attrs, uint32_t *flags) {
    bool isCtor = kind == dkConstructor, isDtor = kind == dkDestructor;
    if (!isCtor && !isDtor && kind != dkProperty) return;
    if (*attrs & saStatic) {
        diagError(213, false, nullptr);
        *attrs &= ~saStatic;
    }
    // One report covers both bits, with the abstract message taking precedence. A destructor,
    // tested next, may stay virtual.
    if (isCtor && (*flags & (pfVirtual | pfAbstract))) {
        diagError((*flags & pfAbstract) ? 210 : 211, false, nullptr);
        *flags &= ~(pfVirtual | pfAbstract);
    }
    if (isDtor && (*flags & pfAbstract)) {
        diagError(212, false, nullptr);
        *flags &= ~pfAbstract;
    }
    if ((isCtor || isDtor) && (*attrs & saConst)) {
        diagError(isCtor ? 314 : 315, false, nullptr);
        *attrs &= ~saConst;
    }
}

// Settles pfMethod for every operator, which ownParams and ownParam later use to decide whether to
// skip THIS. New and delete become static without THIS, even if STATIC was not written; the others
// become methods.
void procCheckOperatorAttrs(int32_t op, uint32_t *attrs, uint32_t *flags) {
    if (isStaticOp(op)) {
        if (*flags & (pfVirtual | pfAbstract)) {
            diagError(233, false, nullptr);
            *flags &= ~(pfVirtual | pfAbstract);
        }
        if (*attrs & saConst) {
            diagError(234, false, nullptr);
            *attrs &= ~saConst;
        }
        *attrs |= saStatic;
        *flags &= ~pfMethod;
        // Must leave here: the test below would otherwise report the STATIC that was just set.
        return;
    }
    if (*attrs & saStatic) {
        diagError(232, false, nullptr);
        *attrs &= ~saStatic;
    }
    *flags |= pfMethod;
}

// True when one BYVAL argument of the type itself is enough for a call: (BYVAL T, n = 0)
// qualifies, (BYVAL T, n) does not.
bool procIsCloneSignature(const SymbolRecord *shell, const SymbolRecord *udt) {
    SymbolRecord *first = ownParam(shell, 0);
    if (first == nullptr || first->param.mode != pmByVal || !isParentType(first, udt))
        return false;
    for (SymbolRecord *p = first->next; p != nullptr; p = p->next)
        if (p->param.defaultValue == nullptr) return false;
    return true;
}

// Stops at the first violation with a single report. The count is checked first.
bool procCheckOperatorSignature(SymbolRecord *shell, SymbolRecord *parent, int32_t op,
                                uint32_t dtype, SymbolRecord *subtype) {
    // A parent that is null or not a structure makes the operator global, which selects the other
    // pair of limits.
    bool member = parent != nullptr && parent->symClass == scStruct;
    OpArity a = arityOf(op);
    int32_t n = ownParams(shell);
    int32_t lo = member ? a.memberMin : a.globalMin, hi = member ? a.memberMax : a.globalMax;
    if (n < lo || n > hi) {
        diagError(1, true, nullptr);
        return false;
    }
    for (SymbolRecord *p = ownParam(shell, 0); p != nullptr; p = p->next) {
        if (p->param.mode == pmVarArg) {
            diagError(143, false, nullptr);
            return false;
        }
        if (p->param.defaultValue != nullptr) {
            diagError(145, false, nullptr);
            return false;
        }
    }
    int32_t kind = astOperatorTable[op].nodeKind;
    bool assignment = op <= opConcatSelf;
    // Global binary operators need a user type on at least one side, so an operator on two
    // built-in types cannot be redefined.
    bool binary = !member && op > opCast && (kind == nkBop || kind == nkComp);
    if (binary && !isUserType(ownParam(shell, 0)) && !isUserType(ownParam(shell, 1))) {
        diagError(137, false, nullptr);
        return false;
    }
    if (!member && !binary && !assignment && !isStaticOp(op) && op != opFor &&
        op != opStep && op != opNext && op != opPtrIndex && !isUserType(ownParam(shell, 0))) {
        diagError(137, false, nullptr);
        return false;
    }
    SymbolRecord *first = ownParam(shell, 0);
    // The new operators take a size, so their first parameter must be of an integer class and not
    // a pointer; the delete operators below need a pointer instead.
    if ((op == opNewSelf || op == opNewVecSelf) &&
        (first == nullptr || typePtrDepth(first->type) != 0 ||
         symtabTypeRow(first->type)->typeClass != typeClassInteger)) {
        diagError(235, false, nullptr);
        return false;
    }
    if ((op == opDelSelf || op == opDelVecSelf) &&
        (first == nullptr || typePtrDepth(first->type) == 0)) {
        diagError(236, false, nullptr);
        return false;
    }
    // FOR and STEP may have no parameter, hence the null test; if one is present, the first must
    // be of the parent type.
    if ((op == opFor || op == opStep || op == opNext) && first != nullptr &&
        !isParentType(first, parent)) {
        diagError(142, false, nullptr);
        return false;
    }
    // The result each operator needs.
    bool none = dtype == btAny || dtype == typeNone;
    // The order of the tests matters, as the first match decides. A member comparison must return
    // INTEGER, while a global one falls through to the last rule, where any result will do.
    bool ok = true;
    if (assignment || op == opDelSelf || op == opDelVecSelf || op == opFor || op == opStep)
        ok = none;
    else if (op == opNext || (member && kind == nkComp))
        ok = !none && typePtrDepth(dtype) == 0 && typeBase(dtype) == btInteger;
    else if (op == opAddrOf || op == opNewSelf || op == opNewVecSelf)
        ok = !none && typePtrDepth(dtype) > 0;
    else if (op == opFldDeref)
        ok = !none && typePtrDepth(dtype) == 0 && typeBase(dtype) == btStruct;
    else if (op == opCast) {
        // A cast to the type's own structure is refused, but a cast to a pointer to it passes.
        if (!none && typePtrDepth(dtype) == 0 && typeBase(dtype) == btStruct &&
            subtype == parent) {
            diagError(140, false, nullptr);
            return false;
        }
        ok = !none;
    } else
        ok = !none;
    if (!ok) {
        diagError(141, true, nullptr);
        return false;
    }
    return true;
}

// The limits here include THIS: a getter has 1 parameter, or 2 when indexed; a setter has 2 with
// the value, or 3 when indexed.
void procCheckProperty(SymbolRecord *shell, SymbolRecord *udt, bool getter) {
    int32_t n = shell->proc.paramCount;
    if (getter && (n < 1 || n > 2)) diagError(190, true, nullptr);
    else if (!getter && (n < 2 || n > 3)) diagError(191, true, nullptr);
    for (SymbolRecord *p = shell->proc.params.head; p != nullptr; p = p->next)
        if (p->param.defaultValue != nullptr) {
            diagError(145, false, nullptr);
            break;
        }
    if (udt == nullptr) return;
    int32_t mark = getter ? (n == 2 ? uoPropIndexedGetter : uoPropGetter)
                          : (n == 3 ? uoPropIndexedSetter : uoPropSetter);
    // Marks accumulate, so one type can record getter and setter, plain and indexed, from separate
    // declarations.
    udt->udt.options |= mark;
}

SymbolRecord *procParseMethodDecl(SymbolRecord *udt, uint32_t attrs, uint32_t procFlags) {
    // Has to be read before lexerAdvance moves past the keyword, since it tells procParseHeader
    // what is declared.
    int32_t kind = lexerTokenId(lfNone);
    // A dialect without operators gets an error, yet the header is still parsed, so its tokens are
    // consumed.
    if (kind == dkOperator && !declHas(featOperator))
        diagErrorNeedsDialect(featOperator, 146, nullptr);
    lexerAdvance(lfCheckSuffix);
    ProcHeader h{attrs, procFlags, false, phDeclare | phMember, kind, udt};
    return procParseHeader(&h);
}
