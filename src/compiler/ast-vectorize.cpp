// ast-vectorize: merging runs of like floating-point assignments on adjacent
// memory into vector operations, and horizontal adds. The trees keep their
// scalar types; the width on each node tells the SSE code generator how many
// lanes it covers.
#include "ast-vectorize.h"

#include <algorithm>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "symb-type.h"

VectorizerState astVec;

// ---- types, lanes and widths ----

static bool isFloatType(uint32_t dtype) {
    uint32_t t = typeLow(dtype);
    return t == btSingle || t == btDouble;
}

static int64_t elementSize(uint32_t dtype) {
    return symtabTypeRow(typeLow(dtype))->size;
}

static bool isVectorOp(const SyntaxNode *n) {
    return n != nullptr && n->kind == nkUop &&
           (n->payload[owOp] == opSwzRep || n->payload[owOp] == opHAdd);
}

static void resetCounters() {
    astVec.astVecMaxLanes = 4;
    astVec.astVecLanes = 0;
    astVec.astVecAdjacentSeen = zqFalse;
}

// The lanes a node's group covers so far; a node without a width yet counts
// as one lane, so that the first merge looks for the element right after it.
static int32_t coveredLanes(const SyntaxNode *n) {
    int32_t lanes = std::max(astVec.astVecLanes, n->vectorWidth);
    return lanes == 0 ? 1 : lanes;
}

static void widen(SyntaxNode *n) {
    n->vectorWidth = n->vectorWidth == 0 ? 2 : n->vectorWidth + 1;
}

// The node becomes a SWZREP of width 2 over a copy of itself: the same scalar
// in every lane. Parents keep pointing at the same node.
static void broadcast(SyntaxNode *n) {
    SyntaxNode *inner = astNewNode(n->kind, n->dtype, n->subtype);
    *inner = *n;
    inner->vectorWidth = 0;
    inner->prev = inner->next = nullptr;
    n->kind = nkUop;
    n->sym = nullptr;
    n->payload[owOp] = opSwzRep;
    n->payload[owOptions] = bopResultReg;
    n->payload[owLabel] = 0;
    n->l = inner;
    n->r = nullptr;
    n->vectorWidth = 2;
}

// ---- places and their displacement ----

// The terms of an address or index sum (through retypes) and its constant.
struct AddressSum {
    static constexpr int32_t maxTerms = 8;
    const SyntaxNode *terms[maxTerms];
    int32_t signs[maxTerms];
    int32_t count;
    int64_t constant;
    bool overflow;
};

static const SyntaxNode *skipRetypes(const SyntaxNode *n) {
    while (n != nullptr && n->kind == nkConv && n->payload[cwConvert] == 0) n = n->l;
    return n;
}

static bool isAddressArith(const SyntaxNode *n) {
    if (n == nullptr || n->kind != nkBop) return false;
    if (n->payload[owOp] != opAdd && n->payload[owOp] != opSub) return false;
    int32_t cls = exprTypeClass(n->dtype);
    return cls != typeClassFloat && cls != typeClassString;
}

static void gatherSum(const SyntaxNode *n, int32_t sign, AddressSum *sum) {
    n = skipRetypes(n);
    if (isAddressArith(n)) {
        gatherSum(n->l, sign, sum);
        gatherSum(n->r, n->payload[owOp] == opSub ? -sign : sign, sum);
        return;
    }
    if (n != nullptr && n->kind == nkConst && exprTypeClass(n->dtype) == typeClassInteger) {
        sum->constant += sign * astConstInt64Value(n);
        return;
    }
    if (sum->count == AddressSum::maxTerms) {
        sum->overflow = true;
        return;
    }
    sum->terms[sum->count] = n;
    sum->signs[sum->count] = sign;
    sum->count++;
}

static bool placeDiff(const SyntaxNode *a, const SyntaxNode *b, int64_t *diff);

// Two address or index sums that differ in constants only (and in the
// displacement of the places whose addresses they take): the difference,
// scaled, is added to *diff.
static bool sumDiff(const SyntaxNode *a, const SyntaxNode *b, int64_t scale, int64_t *diff) {
    if (a == nullptr || b == nullptr) {
        if (a == b) return true;
        AddressSum only = {};
        gatherSum(a != nullptr ? a : b, a != nullptr ? -1 : 1, &only);
        if (only.count != 0 || only.overflow) return false;
        *diff += only.constant * scale;
        return true;
    }
    AddressSum sa = {}, sb = {};
    gatherSum(a, 1, &sa);
    gatherSum(b, 1, &sb);
    if (sa.overflow || sb.overflow || sa.count != sb.count) return false;
    int64_t d = sb.constant - sa.constant;
    for (int32_t i = 0; i < sa.count; i++) {
        const SyntaxNode *ta = sa.terms[i], *tb = sb.terms[i];
        if (sa.signs[i] != sb.signs[i] || ta == nullptr || tb == nullptr) return false;
        if (ta->kind == nkAddrOf && tb->kind == nkAddrOf) {
            int64_t inner = 0;
            if (!placeDiff(ta->l, tb->l, &inner)) return false;
            d += sa.signs[i] * inner;
        } else if (ta->kind == nkOffset && tb->kind == nkOffset) {
            if (ta->sym != tb->sym) return false;
            d += sa.signs[i] * (tb->payload[0] - ta->payload[0]);
        } else if (!astTreesEqual(ta, tb)) {
            return false;
        }
    }
    *diff += d * scale;
    return true;
}

static int64_t arrayOffset(const SyntaxNode *idx) {
    return idx->payload[0] + (idx->r != nullptr ? idx->r->payload[0] : 0);
}

static bool isBitfield(const SyntaxNode *n) {
    return n->kind == nkField && n->sym != nullptr && n->sym->var.bitWidth > 0;
}

// Whether a and b denote storage that differs only in a constant
// displacement: *diff grows by the offset of b minus the offset of a.
static bool placeDiff(const SyntaxNode *a, const SyntaxNode *b, int64_t *diff) {
    if (a == nullptr || b == nullptr || a->kind != b->kind) return false;
    switch (a->kind) {
    case nkField:
        if (isBitfield(a) || isBitfield(b)) return false;
        return placeDiff(a->l, b->l, diff);
    case nkVar:
        if (a->sym != b->sym) return false;
        *diff += b->payload[0] - a->payload[0];
        return true;
    case nkIdx:
        if (a->sym != b->sym || a->payload[2] != b->payload[2]) return false;
        *diff += arrayOffset(b) - arrayOffset(a);
        return sumDiff(a->l, b->l, a->payload[2], diff);
    case nkDeref:
        *diff += b->payload[0] - a->payload[0];
        return sumDiff(a->l, b->l, 1, diff);
    default: return false;
    }
}

// ---- reads of places written earlier in a group ----

// The symbol whose own storage holds the place, or null when the place is
// reached through a pointer that may point anywhere.
static const SymbolRecord *directRoot(const SyntaxNode *p) {
    while (p != nullptr && p->kind == nkField) p = p->l;
    if (p == nullptr) return nullptr;
    switch (p->kind) {
    case nkVar: return p->sym;
    case nkIdx:
        if (p->sym == nullptr || (p->sym->attrs & (saDynamic | saParamByDesc)) != 0) return nullptr;
        return p->sym;
    case nkDeref: {
        AddressSum sum = {};
        gatherSum(p->l, 1, &sum);
        if (sum.overflow || sum.count != 1 || sum.signs[0] != 1 || sum.terms[0] == nullptr) return nullptr;
        const SyntaxNode *t = sum.terms[0];
        if (t->kind == nkAddrOf) return directRoot(t->l);
        if (t->kind == nkOffset) return t->sym;
        return nullptr;
    }
    default: return nullptr;
    }
}

// Whether the place read may overlap the bytes written so far.
static bool overlapsWritten(const SyntaxNode *written, int64_t bytes, const SyntaxNode *read) {
    int64_t d = 0;
    if (placeDiff(written, read, &d)) return d < bytes && d + symtabTypeSize(read->dtype, read->subtype) > 0;
    const SymbolRecord *w = directRoot(written);
    const SymbolRecord *r = directRoot(read);
    if (w != nullptr && r != nullptr) return w == r;
    // Only floating-point values are written; an address or index operand
    // read through a pointer is not taken to be one of them.
    return isFloatType(read->dtype);
}

static bool readsWritten(const SyntaxNode *n, const SyntaxNode *written, int64_t bytes);

// The reads that compute a place's address (index and pointer operands).
static bool addressReadsWritten(const SyntaxNode *p, const SyntaxNode *written, int64_t bytes) {
    while (p != nullptr && p->kind == nkField) p = p->l;
    if (p == nullptr) return false;
    if (p->kind == nkIdx || p->kind == nkDeref) return readsWritten(p->l, written, bytes);
    return false;
}

static bool readsWritten(const SyntaxNode *n, const SyntaxNode *written, int64_t bytes) {
    if (n == nullptr) return false;
    switch (n->kind) {
    case nkField:
    case nkVar:
    case nkIdx:
    case nkDeref:
        return overlapsWritten(written, bytes, n) || addressReadsWritten(n, written, bytes);
    case nkAddrOf: return addressReadsWritten(n->l, written, bytes);
    case nkOffset: return false;
    default: return readsWritten(n->l, written, bytes) || readsWritten(n->r, written, bytes);
    }
}

// Whether the candidate reads what the group's statements before it write:
// merged, it would read the values from before them.
static bool readsGroupWrites(const SyntaxNode *base, const SyntaxNode *candidate) {
    int64_t bytes = elementSize(base->dtype) * std::max(base->vectorWidth, 1);
    return readsWritten(candidate->r, base->l, bytes) || addressReadsWritten(candidate->l, base->l, bytes);
}

// ---- matching ----

static bool sameLeaf(const SyntaxNode *a, const SyntaxNode *b) {
    if (a->kind != b->kind || a->dtype != b->dtype) return false;
    switch (a->kind) {
    case nkBop:
    case nkUop: return a->payload[owOp] == b->payload[owOp] && a->payload[owOptions] == b->payload[owOptions];
    case nkVar:
    case nkIdx: return a->sym == b->sym;
    case nkConv: return a->payload[cwConvert] == b->payload[cwConvert] && a->payload[cwNarrow] == b->payload[cwNarrow];
    case nkConst:
        if (isFloatType(a->dtype)) return astConstGetDouble(a) == astConstGetDouble(b);
        return a->payload[0] == b->payload[0];
    default: return true;
    }
}

// The node kinds a vector operation is made of; a DOUBLE node leaves room
// for two lanes only.
static bool nodeAllowed(const SyntaxNode *n) {
    if (typeLow(n->dtype) == btDouble) astVec.astVecMaxLanes = 2;
    switch (n->kind) {
    case nkLoad:
    case nkAssign:
    case nkIdx:
    case nkDeref: return true;
    case nkBop: {
        int64_t op = n->payload[owOp];
        return op == opAssign || op == opAdd || op == opSub || op == opMul || op == opDiv;
    }
    case nkUop: return n->payload[owOp] == opSwzRep;
    case nkConv:
    case nkConst:
    case nkVar:
    case nkField: return isFloatType(n->dtype);
    default: return false;
    }
}

// An access whose displacement from the base's is d: the same element, or
// the one right after the lanes covered so far.
static bool adjacent(const SyntaxNode *n, int64_t d) {
    if (!isFloatType(n->dtype)) return false;
    if (d == 0) return n->vectorWidth == 0;
    return d == elementSize(n->dtype) * coveredLanes(n);
}

zqbool astVecMatch(SyntaxNode *base, SyntaxNode *candidate, zqbool apply) {
    if (base == nullptr || candidate == nullptr) return base == candidate ? zqTrue : zqFalse;
    // Replicates and horizontal adds made earlier: a replicated scalar must
    // be the same again; below a HADD the walk goes on.
    while (isVectorOp(base)) {
        if (isVectorOp(candidate)) return zqFalse;
        if (base->vectorWidth >= astVec.astVecMaxLanes) return zqFalse;
        astVec.astVecLanes = std::max(astVec.astVecLanes, base->vectorWidth);
        if (apply) widen(base);
        if (base->payload[owOp] == opSwzRep) return astTreesEqual(base->l, candidate) ? zqTrue : zqFalse;
        base = base->l;
        if (base == nullptr) return zqFalse;
    }
    if (!apply && (!sameLeaf(base, candidate) || !nodeAllowed(base))) return zqFalse;
    astVec.astVecLanes = std::max(astVec.astVecLanes, base->vectorWidth);
    if (base->vectorWidth >= astVec.astVecMaxLanes) return zqFalse;

    switch (base->kind) {
    case nkAssign: {
        // The candidate writes the element right after those covered.
        int64_t d = 0;
        if (!isFloatType(base->dtype) || !placeDiff(base->l, candidate->l, &d)) return zqFalse;
        if (d != elementSize(base->dtype) * coveredLanes(base)) return zqFalse;
        if (apply) widen(base);
        if (!astVecMatch(base->l, candidate->l, apply)) return zqFalse;
        return astVecMatch(base->r, candidate->r, apply);
    }
    case nkField:
    case nkVar:
    case nkIdx:
    case nkDeref: {
        int64_t d = 0;
        if (!placeDiff(base, candidate, &d) || !adjacent(base, d)) return zqFalse;
        if (d != 0) astVec.astVecAdjacentSeen = zqTrue;
        if (apply) {
            if (d == 0) broadcast(base);
            else widen(base);
        }
        return zqTrue;
    }
    case nkConst:
        if (!isFloatType(candidate->dtype)) return zqFalse;
        if (apply) broadcast(base);
        return zqTrue;
    default:
        if (apply) widen(base);
        if (!astVecMatch(base->l, candidate->l, apply)) return zqFalse;
        return astVecMatch(base->r, candidate->r, apply);
    }
}

// ---- horizontal adds ----

// The "+" node becomes a HADD of its left operand, which takes the lanes of
// the right one; a HADD already on the left is taken over.
static void makeHorizontalAdd(SyntaxNode *n) {
    SyntaxNode *left = n->l;
    astDiscardTree(n->r);
    n->r = nullptr;
    if (isVectorOp(left) && left->payload[owOp] == opHAdd) {
        n->l = left->l;
        n->vectorWidth = left->vectorWidth;
        left->l = nullptr;
        astReleaseNode(left);
    } else {
        n->vectorWidth = left->vectorWidth;
    }
    n->kind = nkUop;
    n->payload[owOp] = opHAdd;
    n->payload[owOptions] = bopResultReg;
    n->payload[owLabel] = 0;
}

zqbool astVecHorizontalAdd(SyntaxNode *tree) {
    if (tree == nullptr) return zqFalse;
    // Only a scalar sum: a "+" that is already a vector operation adds lanes
    // pairwise. A sum that would only replicate one value stays.
    if (tree->kind == nkBop && tree->payload[owOp] == opAdd && isFloatType(tree->dtype) &&
        tree->vectorWidth == 0 && tree->l != nullptr && tree->r != nullptr) {
        resetCounters();
        if (astVecMatch(tree->l, tree->r, zqFalse) && astVec.astVecAdjacentSeen) {
            resetCounters();
            astVecMatch(tree->l, tree->r, zqTrue);
            makeHorizontalAdd(tree);
            return zqTrue;
        }
    }
    bool changed = astVecHorizontalAdd(tree->l) != zqFalse;
    if (astVecHorizontalAdd(tree->r)) changed = true;
    return changed ? zqTrue : zqFalse;
}

// ---- the pass over a procedure ----

// Statements that neither do nor stop anything here. A label ends a group
// (a jump may enter between the statements). A declaration only clears or
// sets up its own new variable, which the statements merged across it
// cannot name, since they use the same variables as the group's first; one
// that calls a constructor ends the group.
static bool skippable(const SyntaxNode *s) {
    switch (s->kind) {
    case nkDbg:
    case nkLit:
    case nkNop:
    case nkScopeBegin:
    case nkScopeEnd: return true;
    case nkDecl: return !astTreeHasCall(s->l) && !astTreeHasCall(s->r);
    default: return false;
    }
}

static SyntaxNode *nextStatement(SyntaxNode *s) {
    while (s != nullptr && skippable(s)) s = s->next;
    return s;
}

// The statement becomes a NOP in place, its tree discarded.
static void turnIntoNop(SyntaxNode *s) {
    astDiscardTree(s->l);
    astDiscardTree(s->r);
    s->l = s->r = nullptr;
    s->kind = nkNop;
    s->dtype = astNoType;
    s->subtype = nullptr;
    s->sym = nullptr;
    s->vectorWidth = 0;
}

// The assignment a statement offers as a group's base, and whether other
// statements may be merged into it (not into a declaration's initialiser).
static SyntaxNode *groupBase(SyntaxNode *s, bool *merges) {
    *merges = false;
    if (s->kind == nkAssign) {
        *merges = true;
        return s;
    }
    if (s->kind == nkLink && s->l != nullptr && s->r != nullptr) {
        if (s->l->kind == nkDecl && s->r->kind == nkAssign) return s->r;
        if (s->r->kind == nkDecl && s->l->kind == nkAssign) return s->l;
    }
    return nullptr;
}

void astVectorizeProc(SyntaxNode *procNode) {
    if (procNode == nullptr) return;
    bool horizontal = coreOptionGet(optVectorize) >= 2;
    SyntaxNode *s = nextStatement(procNode->l);
    while (s != nullptr) {
        bool merges = false;
        SyntaxNode *base = groupBase(s, &merges);
        SyntaxNode *c = nextStatement(s->next);
        if (base != nullptr) {
            resetCounters();
            while (merges && c != nullptr && c->kind == nkAssign) {
                astVec.astVecLanes = 0;
                if (!astVecMatch(base, c, zqFalse) || readsGroupWrites(base, c)) break;
                astVec.astVecLanes = 0;
                astVecMatch(base, c, zqTrue);
                turnIntoNop(c);
                c = nextStatement(c->next);
            }
            if (horizontal)
                while (astVecHorizontalAdd(base)) {}
        }
        s = c;
    }
}
