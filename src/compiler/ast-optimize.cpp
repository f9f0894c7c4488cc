// ast-optimize: the expression optimiser, a fixed pipeline of tree rewrites
// run on every statement: sums and products re-associated so that constants
// meet, constants folded into address offsets, multiplications and
// divisions by powers of two turned into shifts, algebraic and NOT
// identities, and a few patterns adapted to the backend. The assignment
// rewrites turn assignments into in-place operations and string
// assignments into append calls. The passes rely on the canonical form the
// binary-operation constructor builds: constants on the right, and the
// subtraction of a constant built as the addition of its negation.
#include <cstring>
#include <unordered_set>

#include "ast-expr.h"
#include "ast.h"
#include "rtl.h"
#include "symb.h"

static bool isIntegerClass(const SyntaxNode *n) {
    return n != nullptr && exprTypeClass(n->dtype) == typeClassInteger;
}

static bool isConst(const SyntaxNode *n) {
    return n != nullptr && n->kind == nkConst;
}

static int32_t opOf(const SyntaxNode *n) {
    return int32_t(n->payload[owOp]);
}

static bool isBop(const SyntaxNode *n, int32_t op) {
    return n != nullptr && n->kind == nkBop && opOf(n) == op;
}

static bool isStringTyped(const SyntaxNode *n) {
    uint32_t low = typeLow(n->dtype);
    return low == btWstring || low == btString || low == btFixString;
}

static SyntaxNode *bop(int32_t op, SyntaxNode *l, SyntaxNode *r) {
    return astMakeBinOp(op, l, r, nullptr, bopResultReg);
}

// The optimiser's own state during one run of the pipeline.
struct OptimizerState {
    // The condition of a branch is optimised as it is built, and the
    // statement holding it once more: the conditions and arms of IIFs nested
    // in it are left to the statement's run, so that a chain of IIFs (as
    // ANDALSO and ORELSE build) is not walked again for every link.
    bool skipIifParts;
    // The chains whose constants one pass has gathered already: such a chain
    // holds at most one constant, its right operand, so a gathering that
    // meets it takes that and goes no deeper. A long chain is then walked
    // once in all, not once for each of its nodes.
    std::unordered_set<const SyntaxNode *> gathered;
};

static OptimizerState optimizer;

// The right child unless it is the part of an IIF left for later.
static bool visitRight(const SyntaxNode *n) {
    return !(optimizer.skipIifParts && n->kind == nkIif);
}

// Applies fn to both children first (post-order).
template <typename Fn> static SyntaxNode *postOrder(SyntaxNode *n, Fn fn) {
    if (n == nullptr) return nullptr;
    n->l = postOrder(n->l, fn);
    if (visitRight(n)) n->r = postOrder(n->r, fn);
    return fn(n);
}

// Applies fn to the node before its children (pre-order).
template <typename Fn> static SyntaxNode *preOrder(SyntaxNode *n, Fn fn) {
    if (n == nullptr) return nullptr;
    n = fn(n);
    if (n == nullptr) return nullptr;
    n->l = preOrder(n->l, fn);
    if (visitRight(n)) n->r = preOrder(n->r, fn);
    return n;
}

// Replaces a BOP by a new one of the same operator over new operands,
// keeping the node's own type.
static SyntaxNode *rebuild(SyntaxNode *n, int32_t op, SyntaxNode *l, SyntaxNode *r) {
    n->payload[owOp] = op;
    n->l = l;
    n->r = r;
    return n;
}

// ---- re-association ----

static SyntaxNode *reassociateAddSub(SyntaxNode *n) {
    while (n->kind == nkBop && (opOf(n) == opAdd || opOf(n) == opSub) && !isStringTyped(n) &&
           n->r != nullptr && n->r->kind == nkBop && (opOf(n->r) == opAdd || opOf(n->r) == opSub) &&
           !isStringTyped(n->r) && n->r->dtype == n->dtype) {
        SyntaxNode *inner = n->r;
        int32_t op1 = opOf(n), op2 = opOf(inner);
        SyntaxNode *a = n->l, *b = inner->l, *c = inner->r;
        // a op1 (b op2 c) -> (a op1 b) op2' c
        int32_t outer = op1 == opAdd ? op2 : (op2 == opAdd ? opSub : opAdd);
        inner->payload[owOp] = op1;
        inner->l = a;
        inner->r = b;
        n = rebuild(n, outer, inner, c);
    }
    return n;
}

static SyntaxNode *reassociateMul(SyntaxNode *n) {
    while (isBop(n, opMul) && isBop(n->r, opMul) && n->r->dtype == n->dtype) {
        SyntaxNode *inner = n->r;
        SyntaxNode *a = n->l, *b = inner->l, *c = inner->r;
        inner->l = a;
        inner->r = b;
        n = rebuild(n, opMul, inner, c);
    }
    return n;
}

// ---- gathering constants ----

// Whether n only retypes one pointer as another: the address it yields is
// its operand's, so sums and addresses below it are seen through.
static bool isPointerRetype(const SyntaxNode *n) {
    return n != nullptr && n->kind == nkConv && n->payload[cwConvert] == 0 && n->l != nullptr &&
           typePtrDepth(n->dtype) > 0 && typePtrDepth(n->l->dtype) > 0;
}

static SyntaxNode *skipPointerRetypes(SyntaxNode *n) {
    while (isPointerRetype(n)) n = n->l;
    return n;
}

static bool isGathered(const SyntaxNode *n) {
    return optimizer.gathered.count(n) != 0;
}

static void releaseGathered(SyntaxNode *n) {
    optimizer.gathered.erase(n);
    astReleaseNode(n);
}

// Removes the constants of a "+"/"-" tree and sums them into *sum (null when
// none was found) with their signs; returns what is left of the tree. A
// field address is a byte-pointer sum between two pointer retypes, so the
// search goes on below those.
static SyntaxNode *gatherAddConsts(SyntaxNode *n, bool negative, SyntaxNode **sum) {
    if (n == nullptr) return nullptr;
    if (isGathered(n) && isBop(n, opAdd)) {
        if (!isConst(n->r)) return n;
        SyntaxNode *c = negative ? astMakeUnaryOp(opNeg, n->r) : n->r;
        *sum = *sum == nullptr ? c : bop(opAdd, *sum, c);
        SyntaxNode *rest = n->l;
        n->l = n->r = nullptr;
        releaseGathered(n);
        return rest;
    }
    if (isPointerRetype(n)) {
        n->l = gatherAddConsts(n->l, negative, sum);
        return n;
    }
    if (n->kind == nkBop && (opOf(n) == opAdd || opOf(n) == opSub) && !isStringTyped(n)) {
        bool rightNegative = opOf(n) == opSub ? !negative : negative;
        if (isConst(n->r)) {
            SyntaxNode *c = n->r;
            if (rightNegative) c = astMakeUnaryOp(opNeg, c);
            *sum = *sum == nullptr ? c : bop(opAdd, *sum, c);
            SyntaxNode *rest = n->l;
            n->l = n->r = nullptr;
            releaseGathered(n);
            return gatherAddConsts(rest, negative, sum);
        }
        n->l = gatherAddConsts(n->l, negative, sum);
        n->r = gatherAddConsts(n->r, rightNegative, sum);
        return n;
    }
    return n;
}

// Removes the constant operands of the op chain ("+" or "*") of x into *acc,
// joined with op; returns what is left. String "+" chains are left alone.
static SyntaxNode *gatherChainConsts(int32_t op, SyntaxNode *x, SyntaxNode **acc) {
    if (!isBop(x, op) || isStringTyped(x)) return x;
    if (isConst(x->r)) {
        SyntaxNode *c = x->r;
        *acc = *acc == nullptr ? c : bop(op, *acc, c);
        SyntaxNode *rest = x->l;
        bool gathered = isGathered(x);
        x->l = x->r = nullptr;
        releaseGathered(x);
        return gathered ? rest : gatherChainConsts(op, rest, acc);
    }
    if (isGathered(x)) return x;
    x->l = gatherChainConsts(op, x->l, acc);
    x->r = gatherChainConsts(op, x->r, acc);
    return x;
}

// Joins the rest and the gathered constant again with "+" or "*".
static SyntaxNode *joinWith(int32_t op, SyntaxNode *rest, SyntaxNode *c, uint32_t dtype,
                            SymbolRecord *subtype) {
    if (c == nullptr) return rest;
    if (c->dtype != dtype && c->kind == nkConst && typePtrDepth(dtype) == 0) {
        astState.astFoldDepth++;
        SyntaxNode *converted = astMakeConversion(dtype, subtype, c, convNoCheck, nullptr);
        astState.astFoldDepth--;
        if (converted != nullptr) c = converted;
    }
    if (rest == nullptr) return c;
    return bop(op, rest, c);
}

static SyntaxNode *markGathered(SyntaxNode *n) {
    if (n != nullptr && n->kind == nkBop) optimizer.gathered.insert(n);
    return n;
}

static SyntaxNode *gatherAt(SyntaxNode *n, bool anyRight) {
    // Sums on pointers are byte addresses; their constants go into the
    // offsets of the places they address instead.
    if (n->kind != nkBop || typePtrDepth(n->dtype) > 0) return n;
    uint32_t dtype = n->dtype;
    SymbolRecord *subtype = n->subtype;
    if ((opOf(n) == opAdd || opOf(n) == opSub) && !isStringTyped(n) && (anyRight || isConst(n->r))) {
        if (anyRight && opOf(n) != opAdd) return n;
        SyntaxNode *sum = nullptr;
        SyntaxNode *rest = gatherAddConsts(n, false, &sum);
        SyntaxNode *joined = joinWith(opAdd, rest, sum, dtype, subtype);
        return isBop(joined, opAdd) ? markGathered(joined) : joined;
    }
    if (opOf(n) == opMul && (anyRight || isConst(n->r))) {
        SyntaxNode *product = nullptr;
        SyntaxNode *rest = gatherChainConsts(opMul, n, &product);
        SyntaxNode *joined = joinWith(opMul, rest, product, dtype, subtype);
        return isBop(joined, opMul) ? markGathered(joined) : joined;
    }
    return n;
}

static SyntaxNode *gatherAtConstRight(SyntaxNode *n) {
    return gatherAt(n, false);
}

static SyntaxNode *gatherAtAnyRight(SyntaxNode *n) {
    return gatherAt(n, true);
}

// One gathering pass over the tree: bottom-up, each chain's constants at its top.
static SyntaxNode *gatherPass(SyntaxNode *n, bool anyRight) {
    optimizer.gathered.clear();
    n = postOrder(n, anyRight ? gatherAtAnyRight : gatherAtConstRight);
    optimizer.gathered.clear();
    return n;
}

static SyntaxNode *distributeConstMul(SyntaxNode *n) {
    if (!isBop(n, opMul) || !isConst(n->r)) return n;
    SyntaxNode *sum = nullptr;
    uint32_t dtype = n->dtype;
    SymbolRecord *subtype = n->subtype;
    SyntaxNode *x = gatherChainConsts(opAdd, n->l, &sum);
    if (sum == nullptr) {
        n->l = x;
        return n;
    }
    SyntaxNode *k = n->r;
    n->l = n->r = nullptr;
    astReleaseNode(n);
    SyntaxNode *k2 = astCopyTree(k);
    return joinWith(opAdd, bop(opMul, x, k), bop(opMul, sum, k2), dtype, subtype);
}

static SyntaxNode *negPlusConstToMinus(SyntaxNode *n) {
    if (isBop(n, opAdd) && isConst(n->r) && n->l != nullptr && n->l->kind == nkUop &&
        opOf(n->l) == opNeg && n->l->l != nullptr && n->l->l->kind == nkVar) {
        SyntaxNode *neg = n->l;
        SyntaxNode *v = neg->l;
        neg->l = nullptr;
        astReleaseNode(neg);
        n->payload[owOp] = opSub;
        n->l = n->r;
        n->r = v;
    }
    return n;
}

// ---- address offsets ----

bool astPushOffsetIntoLvalue(SyntaxNode *n, int64_t delta) {
    if (n == nullptr) return false;
    switch (n->kind) {
    case nkVar:
    case nkIdx:
    case nkDeref:
        n->payload[0] += delta;
        return true;
    case nkField:
    case nkNidxArray: return astPushOffsetIntoLvalue(n->l, delta);
    case nkConv:
        if (n->payload[cwConvert] != 0) return false;
        return astPushOffsetIntoLvalue(n->l, delta);
    case nkLink:
        if (n->payload[0] == 1) return astPushOffsetIntoLvalue(n->l, delta);
        if (n->payload[0] == 2) return astPushOffsetIntoLvalue(n->r, delta);
        return false;
    default: return false;
    }
}

static bool isParamOrLocal(const SymbolRecord *sym) {
    if (sym == nullptr) return true;
    if ((sym->attrs & (saParamByDesc | saParamByVal | saParamByRef)) != 0) return true;
    return (sym->attrs & saLocal) != 0 && (sym->attrs & saStatic) == 0;
}

static void scaleIndex(SyntaxNode *idx) {
    SyntaxNode *i = idx->l;
    if (isBop(i, opMul) && isConst(i->r) && (irBackendCaps & capScaledIndex) != 0) {
        int64_t k = i->r->payload[0];
        bool simple = k == 1 || k == 2 || k == 4 || k == 8;
        bool odd = (k == 3 || k == 5 || k == 9) && !isParamOrLocal(idx->sym);
        if (simple || odd) {
            idx->payload[2] = k;
            idx->l = i->l;
            i->l = nullptr;
            astDiscardTree(i);
        }
    }
    i = idx->l;
    if (i != nullptr && (exprTypeClass(i->dtype) != typeClassInteger ||
                         symtabTypeSize(i->dtype, i->subtype) != core.ptrByteSize)) {
        SyntaxNode *converted = astMakeConversion(btInteger, nullptr, i, 0, nullptr);
        if (converted != nullptr) idx->l = converted;
    }
}

static SyntaxNode *derefOfAddress(SyntaxNode *d) {
    // The address may sit below retypes between pointers (a field address
    // is retyped to a byte pointer and back to the field's pointer).
    SyntaxNode *a = skipPointerRetypes(d->l);
    if (a == nullptr || (a->kind != nkAddrOf && a->kind != nkOffset) || a->l == nullptr) return d;
    SyntaxNode *x = a->l;
    int64_t delta = d->payload[0];
    if (a->kind == nkOffset) delta += a->payload[0] - astStaticOffsetOf(x);
    if (!astPushOffsetIntoLvalue(x, delta)) return d;
    for (SyntaxNode *r = d->l; r != a;) {
        SyntaxNode *inner = r->l;
        r->l = nullptr;
        astReleaseNode(r);
        r = inner;
    }
    a->l = nullptr;
    astReleaseNode(a);
    uint32_t dtype = d->dtype;
    SymbolRecord *subtype = d->subtype;
    d->l = nullptr;
    astReleaseNode(d);
    astSetTypeDeep(x, dtype, subtype);
    return x;
}

static SyntaxNode *foldAddressOffsets(SyntaxNode *n) {
    if ((n->kind != nkIdx && n->kind != nkDeref) || n->l == nullptr) return n;
    int64_t scale = n->kind == nkIdx ? n->payload[2] : 1;
    SyntaxNode *sum = nullptr;
    n->l = gatherAddConsts(n->l, false, &sum);
    if (sum != nullptr) {
        n->payload[0] += astConstInt64Value(sum) * scale;
        astDiscardTree(sum);
    }
    if (isConst(n->l)) {
        n->payload[0] += astConstInt64Value(n->l) * scale;
        astDiscardTree(n->l);
        n->l = nullptr;
        return n;
    }
    if (n->kind == nkIdx) {
        scaleIndex(n);
        return n;
    }
    return derefOfAddress(n);
}

// ---- strength reduction ----

static int32_t log2Exact(const SyntaxNode *c) {
    uint64_t v = uint64_t(c->payload[0]);
    if (symtabTypeRow(c->dtype)->isSigned != zqFalse && c->payload[0] < 0) return 0;
    if (v < 2 || (v & (v - 1)) != 0) return 0;
    int32_t n = 0;
    while ((v >>= 1) != 0) n++;
    return n;
}

static int32_t bitWidthOf(const SyntaxNode *n) {
    return int32_t(symtabTypeSize(n->dtype, n->subtype) * 8);
}

static SyntaxNode *signedDivPow2(SyntaxNode *n, int32_t shift) {
    SyntaxNode *x = n->l;
    if (x == nullptr || x->kind != nkVar) return n;
    // A one-byte dividend takes its sign from the INTEGER width; it is
    // widened first so that the shift count fits the shifted type.
    bool oneByte = symtabTypeSize(x->dtype, x->subtype) == 1;
    int32_t w = (oneByte ? symtabTypeSize(btInteger, nullptr) : symtabTypeSize(x->dtype, x->subtype)) * 8 - 1;
    uint32_t type = x->dtype;
    SymbolRecord *subtype = x->subtype;
    uint32_t shiftType = oneByte ? uint32_t(btInteger) : type;
    auto dividend = [&](uint32_t as) {
        SyntaxNode *copy = astCopyTree(x);
        if (typeLow(as) == typeLow(type)) return copy;
        SyntaxNode *converted = astMakeConversion(as, nullptr, copy, 0, nullptr);
        if (converted == nullptr) astDiscardTree(copy);
        return converted;
    };
    SyntaxNode *bias;
    if (shift == 1) {
        SyntaxNode *u = dividend(symtabToUnsignedType(shiftType));
        bias = u != nullptr ? bop(opShr, u, astMakeIntConst(w, btInteger, nullptr)) : nullptr;
    } else {
        SyntaxNode *sign = bop(opShr, dividend(shiftType), astMakeIntConst(w, btInteger, nullptr));
        bias = bop(opAnd, sign, astMakeIntConst(int64_t((uint64_t(1) << shift) - 1), type, subtype));
    }
    if (bias == nullptr) return n;
    SyntaxNode *sum = bop(opAdd, astCopyTree(x), bias);
    SyntaxNode *back = sum != nullptr ? astMakeConversion(type, subtype, sum, convNoCheck, nullptr) : nullptr;
    if (back == nullptr) {
        astDiscardTree(sum);
        return n;
    }
    astDiscardTree(x);
    n->l = back;
    n->payload[owOp] = opShr;
    astReleaseNode(n->r);
    n->r = astMakeIntConst(shift, btInteger, nullptr);
    return n;
}

static SyntaxNode *strengthReduce(SyntaxNode *n) {
    if (n->kind != nkBop || !isIntegerClass(n) || !isConst(n->r) || n->l == nullptr) return n;
    int32_t shift = log2Exact(n->r);
    if (shift < 1 || shift > 63) return n;
    bool leftSigned = symtabTypeRow(n->l->dtype)->isSigned != zqFalse;
    switch (opOf(n)) {
    case opMul:
        if (shift > bitWidthOf(n->l)) return n;
        n->payload[owOp] = opShl;
        astReleaseNode(n->r);
        n->r = astMakeIntConst(shift, btInteger, nullptr);
        return n;
    case opIntDiv:
        if (shift > bitWidthOf(n->l)) return n;
        if (leftSigned) return signedDivPow2(n, shift);
        n->payload[owOp] = opShr;
        astReleaseNode(n->r);
        n->r = astMakeIntConst(shift, btInteger, nullptr);
        return n;
    case opMod:
        if (leftSigned) return n;
        // 2^n - 1 in unsigned arithmetic: 2^63 is the smallest value of a
        // signed word.
        n->payload[owOp] = opAnd;
        n->r->payload[0] = int64_t(uint64_t(n->r->payload[0]) - 1);
        return n;
    default: return n;
    }
}

// ---- NOT rules and identities ----

static bool isNot(const SyntaxNode *n) {
    return n != nullptr && n->kind == nkUop && opOf(n) == opNot;
}

static SyntaxNode *unwrapNot(SyntaxNode *n) {
    SyntaxNode *x = n->l;
    n->l = nullptr;
    astReleaseNode(n);
    return x;
}

// The bitwise complement of an integer constant, cut to its type's width
// (an unsigned value stays zero-extended).
static SyntaxNode *complement(SyntaxNode *c) {
    uint32_t dtype = c->dtype;
    SymbolRecord *subtype = c->subtype;
    c->payload[0] = ~c->payload[0];
    c->dtype = symtabTypeRow(dtype)->isSigned != zqFalse ? btLongint : btUlongint;
    c->subtype = nullptr;
    SyntaxNode *cut = astMakeConversion(dtype, subtype, c, convNoCheck, nullptr);
    if (cut != nullptr) return cut;
    c->dtype = dtype;
    c->subtype = subtype;
    return c;
}

// NOT of n with n's type and subtype kept on the new node.
static SyntaxNode *notKeepingType(SyntaxNode *n) {
    uint32_t dtype = n->dtype;
    SymbolRecord *subtype = n->subtype;
    SyntaxNode *result = astMakeUnaryOp(opNot, n);
    if (result != nullptr && result->kind == nkUop) {
        result->dtype = dtype;
        result->subtype = subtype;
    }
    return result;
}

static SyntaxNode *notRules(SyntaxNode *n) {
    if (!isIntegerClass(n)) return n;
    if (isNot(n) && isNot(n->l)) return unwrapNot(unwrapNot(n));
    if (isNot(n) && isBop(n->l, opXor) && (isConst(n->l->r) || isConst(n->l->l))) {
        SyntaxNode *x = unwrapNot(n);
        SyntaxNode *&c = isConst(x->r) ? x->r : x->l;
        c = complement(c);
        return x;
    }
    if (n->kind != nkBop) return n;
    int32_t op = opOf(n);
    if (op != opAnd && op != opOr && op != opXor) return n;
    bool lNot = isNot(n->l), rNot = isNot(n->r);
    if (op == opXor && (lNot != rNot)) {
        if (lNot) n->l = unwrapNot(n->l);
        else n->r = unwrapNot(n->r);
        return notKeepingType(n);
    }
    if ((lNot && rNot) || (lNot && isConst(n->r)) || (rNot && isConst(n->l))) {
        n->l = lNot ? unwrapNot(n->l) : complement(n->l);
        n->r = rNot ? unwrapNot(n->r) : complement(n->r);
        if (op == opXor) return n;
        n->payload[owOp] = op == opAnd ? opOr : opAnd;
        return notKeepingType(n);
    }
    return n;
}

static SyntaxNode *replaceByLeft(SyntaxNode *n) {
    SyntaxNode *l = n->l;
    astDiscardTree(n->r);
    n->l = n->r = nullptr;
    astReleaseNode(n);
    return l;
}

static SyntaxNode *replaceByConst(SyntaxNode *n, int64_t value) {
    SyntaxNode *c = astMakeIntConst(value, n->dtype, n->subtype);
    astDiscardTree(n);
    return c;
}

static SyntaxNode *identities(SyntaxNode *n) {
    if (n->kind == nkConv && isIntegerClass(n) && isConst(n->l) && isIntegerClass(n->l) &&
        n->l->payload[0] == 0) {
        SyntaxNode *c = n->l;
        n->l = nullptr;
        c->dtype = n->dtype;
        c->subtype = n->subtype;
        astReleaseNode(n);
        return c;
    }
    if (n->kind != nkBop || !isIntegerClass(n) || n->l == nullptr || n->r == nullptr) return n;
    int32_t op = opOf(n);
    if (isConst(n->r)) {
        int64_t v = n->r->payload[0];
        // Asked only where the answer matters: the walk costs the whole operand.
        auto leftCall = [n] { return astTreeHasCall(n->l); };
        bool signedConst = symtabTypeRow(n->r->dtype)->isSigned != zqFalse;
        switch (op) {
        case opAdd:
        case opSub:
        case opXor:
        case opShl:
        case opShr:
            if (v == 0) return replaceByLeft(n);
            break;
        case opMul:
            if (v == 1) return replaceByLeft(n);
            if (v == 0) {
                if (!leftCall()) return replaceByConst(n, 0);
                n->payload[owOp] = opAnd;
            }
            break;
        case opIntDiv:
            if (v == 1) return replaceByLeft(n);
            break;
        case opMod:
            if ((v == 1 || (v == -1 && signedConst)) && !leftCall()) return replaceByConst(n, 0);
            break;
        case opAnd:
            if (v == -1) return replaceByLeft(n);
            if (v == 0 && !leftCall()) return replaceByConst(n, 0);
            break;
        case opOr:
            if (v == 0) return replaceByLeft(n);
            if (v == -1 && !leftCall()) return replaceByConst(n, -1);
            break;
        case opImp:
            if (v == -1 && !leftCall()) return replaceByConst(n, -1);
            break;
        default: break;
        }
    }
    if (isConst(n->l) && n->l->payload[0] == 0 && !astTreeHasCall(n->r)) {
        switch (op) {
        case opMul:
        case opIntDiv:
        case opMod:
        case opShl:
        case opShr: return replaceByConst(n, 0);
        default: break;
        }
    }
    return n;
}

// ---- backend patterns ----

static bool isSignedIntAccess(const SyntaxNode *x) {
    if (x == nullptr) return false;
    if (x->kind != nkVar && x->kind != nkIdx && x->kind != nkField && x->kind != nkDeref) return false;
    const TypeTableRow *row = symtabTypeRow(x->dtype);
    return row->typeClass == typeClassInteger && row->isSigned != zqFalse &&
           (row->size == 2 || row->size == 4) && typePtrDepth(x->dtype) == 0;
}

static SyntaxNode *x87IntOperands(SyntaxNode *n) {
    uint32_t low = typeLow(n->dtype);
    if (n->kind != nkBop || (low != btSingle && low != btDouble)) return n;
    SyntaxNode *r = n->r;
    if (r != nullptr && r->kind == nkConv && (n->l == nullptr || n->l->kind != nkConv) &&
        isSignedIntAccess(r->l)) {
        n->r = r->l;
        r->l = nullptr;
        astReleaseNode(r);
    }
    return n;
}

static SyntaxNode *reciprocal(SyntaxNode *n) {
    if (!isBop(n, opDiv) || !isConst(n->l) || typeLow(n->l->dtype) != btSingle ||
        astConstGetDouble(n->l) != 1.0 || n->r == nullptr)
        return n;
    int32_t rclass = exprTypeClass(n->r->dtype);
    if (rclass != typeClassInteger && rclass != typeClassFloat) return n;
    SyntaxNode *r = n->r;
    if (r->kind == nkUop && opOf(r) == opSqrt) {
        r->payload[owOp] = opRSqrt;
        n->r = nullptr;
        astDiscardTree(n);
        return r;
    }
    if (typeLow(n->dtype) != btSingle) return n;
    SyntaxNode *uop = astNewNode(nkUop, n->dtype, n->subtype);
    uop->payload[owOp] = opRcp;
    uop->payload[owOptions] = bopResultReg;
    uop->payload[owLabel] = 0;
    uop->l = r;
    n->r = nullptr;
    astDiscardTree(n);
    return uop;
}

// ---- the pipeline ----

SyntaxNode *astRunOptimizerPasses(SyntaxNode *n) {
    if (n == nullptr) return nullptr;
    astState.astFoldDepth++;
    n = preOrder(n, reassociateAddSub);
    n = preOrder(n, reassociateMul);
    n = postOrder(n, distributeConstMul);
    n = gatherPass(n, false);
    n = gatherPass(n, true);
    n = postOrder(n, negPlusConstToMinus);
    n = postOrder(n, foldAddressOffsets);
    n = postOrder(n, strengthReduce);
    n = postOrder(n, notRules);
    n = postOrder(n, identities);
    if (n != nullptr && n->kind == nkAssign && astTreesEqual(n->l, n->r)) {
        astDiscardTree(n);
        n = astMakeNop();
    }
    if (n != nullptr && n->kind == nkBop && n->payload[owOp] >= opEq && n->payload[owOp] <= opLe &&
        astPayloadPtr<SymbolRecord>(n, owLabel) == nullptr && astTreesEqual(n->l, n->r) &&
        (exprTypeClass(n->l->dtype) != typeClassFloat || coreOptionGet(optFpMode) == 1)) {
        // A float may be NaN, which equals nothing, itself included.
        int32_t op = opOf(n);
        bool truth = op == opEq || op == opGe || op == opLe;
        astDiscardTree(n);
        n = astMakeIntConst(truth ? -1 : 0, btInteger, nullptr);
    }
    if ((irBackendCaps & capSseFloat) == 0 && coreOptionGet(optBackend) == beGas)
        n = postOrder(n, x87IntOperands);
    if ((irBackendCaps & capPartialMathOps) == 0 && coreOptionGet(optFpMode) == 1)
        n = postOrder(n, reciprocal);
    astState.astFoldDepth--;
    return n;
}

SyntaxNode *astOptimizeCondition(SyntaxNode *cond) {
    bool saved = optimizer.skipIifParts;
    optimizer.skipIifParts = true;
    cond = astRunOptimizerPasses(cond);
    optimizer.skipIifParts = saved;
    return cond;
}

// ---- assignment rewrites ----

static bool isConcat(const SyntaxNode *n) {
    return isBop(n, opAdd) && isStringTyped(n);
}

// Whether no piece of a concatenation can reach the target's storage.
static bool concatChainSafe(const SyntaxNode *tree, const SymbolRecord *sym) {
    if (isConcat(tree)) return concatChainSafe(tree->l, sym) && concatChainSafe(tree->r, sym);
    return !astTreeMayAlias(sym, tree);
}

static SymbolRecord *storageSymbol(const SyntaxNode *target) {
    const SyntaxNode *t = target;
    if (t->kind == nkField || t->kind == nkNidxArray) t = t->l;
    if (t != nullptr && (t->kind == nkVar || t->kind == nkIdx)) return t->sym;
    return nullptr;
}

// The first piece of the concatenation assigned, every further one appended
// to a fresh copy of the target.
static SyntaxNode *expandConcatAssign(SyntaxNode *acc, SyntaxNode *target, SyntaxNode *tree,
                                      bool wide, bool *first) {
    if (isConcat(tree)) {
        SyntaxNode *l = tree->l, *r = tree->r;
        tree->l = tree->r = nullptr;
        astReleaseNode(tree);
        acc = expandConcatAssign(acc, target, l, wide, first);
        return expandConcatAssign(acc, target, r, wide, first);
    }
    tree = astFoldLiteralConcat(tree);
    SyntaxNode *step;
    if (*first) {
        step = wide ? rtlBuildWstringAssign(astCopyTree(target), tree, zqFalse)
                    : rtlBuildStringAssign(astCopyTree(target), tree, zqFalse);
        *first = false;
    } else {
        step = wide ? rtlBuildWstrAppend(astCopyTree(target), tree)
                    : rtlBuildStrAppend(astCopyTree(target), tree, zqFalse);
    }
    return astMakeLink(acc, step, 0);
}

static SyntaxNode *rewriteStringAssign(SyntaxNode *assign) {
    SyntaxNode *target = assign->l;
    SyntaxNode *source = assign->r;
    bool wide = typeLow(assign->dtype) == btWstring;
    uint32_t assignType = assign->dtype;
    assign->l = assign->r = nullptr;
    astReleaseNode(assign);

    SymbolRecord *sym = storageSymbol(target);
    bool plainStorage = sym != nullptr && (sym->attrs & (saParamByDesc | saParamByRef)) == 0;
    // A qb fixed-length string is always full (blank-padded), so nothing
    // can be appended to it piece by piece: it takes the whole text at once.
    if (core.optionValues.dialect == dlQb && typeLow(target->dtype) == btFixString) {
        source = astFoldLiteralConcat(source);
        return rtlBuildStringAssign(target, source, zqFalse);
    }
    if (isConcat(source) && astTreesEqual(source->l, target)) {
        bool mayAlias = false;
        bool usable = plainStorage && !astTreeMayAlias(sym, source->r);
        if (!usable && typeLow(assignType) == btString) {
            const SyntaxNode *t = target;
            bool fieldOverVar = t->kind == nkField && t->l != nullptr &&
                                (t->l->kind == nkVar || t->l->kind == nkIdx);
            bool derefOfPtr = t->kind == nkDeref && t->l != nullptr && t->l->kind == nkVar;
            if (fieldOverVar || derefOfPtr) usable = mayAlias = true;
        }
        if (usable) {
            SyntaxNode *right = source->r;
            astDiscardTree(source->l);
            source->l = source->r = nullptr;
            astReleaseNode(source);
            SyntaxNode *result = nullptr;
            if (isConcat(right) && sym != nullptr && concatChainSafe(right, sym)) {
                bool first = false;
                result = expandConcatAssign(nullptr, target, right, wide, &first);
                astDiscardTree(target);
                return result;
            }
            right = astFoldLiteralConcat(right);
            return wide ? rtlBuildWstrAppend(target, right)
                        : rtlBuildStrAppend(target, right, mayAlias ? zqTrue : zqFalse);
        }
    }
    if (isConcat(source) && sym != nullptr && plainStorage && concatChainSafe(source, sym)) {
        bool first = true;
        SyntaxNode *result = expandConcatAssign(nullptr, target, source, wide, &first);
        astDiscardTree(target);
        return result;
    }
    source = astFoldLiteralConcat(source);
    return wide ? rtlBuildWstringAssign(target, source, zqFalse)
                : rtlBuildStringAssign(target, source, zqFalse);
}

static bool isInPlaceTarget(const SyntaxNode *t) {
    t = astSkipPlainRetype(const_cast<SyntaxNode *>(t));
    switch (t->kind) {
    case nkVar:
    case nkIdx:
    case nkDeref:
    case nkNidxArray: return true;
    case nkField: return t->sym == nullptr || t->sym->var.bitWidth <= 0;
    default: return false;
    }
}

static SyntaxNode *rewriteAssign(SyntaxNode *stmt) {
    if (stmt == nullptr) return nullptr;
    if (stmt->kind == nkLink || stmt->kind == nkLoop) {
        stmt->l = rewriteAssign(stmt->l);
        stmt->r = rewriteAssign(stmt->r);
        return stmt;
    }
    if (stmt->kind != nkAssign || stmt->l == nullptr || stmt->r == nullptr) return stmt;
    if (isStringTyped(stmt)) return rewriteStringAssign(stmt);
    int32_t cls = exprTypeClass(stmt->dtype);
    if (cls != typeClassInteger) {
        if ((irBackendCaps & capFloatSelfOps) == 0 && cls == typeClassFloat && isConst(stmt->r) &&
            exprTypeClass(stmt->r->dtype) != typeClassFloat) {
            SyntaxNode *c = astMakeConversion(stmt->dtype, stmt->subtype, stmt->r, convNoCheck, nullptr);
            if (c != nullptr) stmt->r = c;
        }
        return stmt;
    }
    if ((irBackendCaps & capIntSelfOps) == 0) return stmt;
    if (symtabTypeSize(stmt->dtype, stmt->subtype) <= 1 || !isInPlaceTarget(stmt->l)) return stmt;
    SyntaxNode *source = astSkipPlainRetype(stmt->r);
    bool operation = source->kind == nkUop ||
                     (source->kind == nkBop && (astOperatorTable[opOf(source)].flags & ofRelational) == 0);
    if (!operation || !isIntegerClass(source) ||
        !astTreesEqual(source->l, astSkipPlainRetype(stmt->l)))
        return stmt;
    source->payload[owOptions] &= ~int64_t(bopResultReg);
    if (stmt->r != source) {
        stmt->r->l = nullptr;
        astReleaseNode(stmt->r);
    }
    astDiscardTree(stmt->l);
    stmt->l = stmt->r = nullptr;
    astReleaseNode(stmt);
    return source;
}

SyntaxNode *astRewriteAssignments(SyntaxNode *stmt) {
    return rewriteAssign(stmt);
}
