// ir-c-expr: expression items. Every operand and operation result becomes a
// small tree of CbeExprItem nodes; the result of an operation into a REG
// vreg waits in the vreg-expression map until the vreg is read, so a chain
// of arithmetic becomes one nested C expression. Trees are rendered to text
// only when a statement line is written.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hlp-str.h"
#include "hlp.h"
#include "ir-c.h"
#include "list.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

// Turns the operands and operations of the intermediate code into C expression text by way of
// trees kept in the shared cbe state. cbeVregToExpr makes a tree from an operand, the cbeNew...
// functions and cbeCastItem join trees into larger ones, and cbeMapVreg parks a result until a
// later read takes it out again. A tree has one owner: a constructor takes over the children
// passed to it and may free them or return a different node, so callers must go on with the
// returned pointer alone. Marks on the nodes carry volatility and excess float precision upwards,
// where casts and cbePlainValue act on them. cbeRenderExpr ends a tree's life by writing it out
// and freeing it.
static constexpr TypeWord bytePtr = btUbyte | typePtrLevel; // uint8*

// Row index of a type: the pointer row for any pointer level.
static int32_t rowOf(TypeWord t) {
    return typePtrDepth(t) > 0 ? btPointer : typeBase(t);
}

static const TypeTableRow &row(TypeWord t) {
    return symtabTypeTable[rowOf(t)];
}

static bool isFloat(TypeWord t) {
    // typeNone is ruled out before row() is reached, because it stands for "no type" and must not
    // be used to index the type table.
    return t != typeNone && typePtrDepth(t) == 0 && row(t).typeClass == typeClassFloat;
}

int32_t cbeSizedIndex(TypeWord t) {
    if (t == typeNone || typePtrDepth(t) > 0) return -1;
    return row(t).sizedIndex;
}

// The result is at least 1, since renderSymbol divides a literal's byte length by it.
int32_t cbeWcharSize() {
    int32_t size = symtabTypeTable[btWstring].size;
    return size > 0 ? size : 1;
}

// ---- nodes ----

CbeExprItem *cbeNewExprItem(int32_t kind, TypeWord dtype, SymbolRecord *subtype) {
    // The kind-specific fields op, sym and text are not set here; whoever creates a node must fill
    // in the one its kind uses before the node is compared, rendered or freed. A fresh node counts
    // as a leaf of depth 1.
    auto *item = static_cast<CbeExprItem *>(poolListNewNode(&cbe.exprItems));
    item->kind = kind;
    item->dtype = dtype;
    item->subtype = subtype;
    item->marks = 0;
    item->left = item->right = nullptr;
    item->depth = 1;
    item->intValue = 0;
    return item;
}

// The depth of a node whose children are set.
static CbeExprItem *withDepth(CbeExprItem *item) {
    // The depth is one more than the deeper child's stored depth, so children of depth 1 and 3
    // give 4. It is read from the children and not recomputed, which is why it has to be set after
    // both links are in place.
    int32_t below = 0;
    if (item->left != nullptr) below = item->left->depth;
    if (item->right != nullptr && item->right->depth > below) below = item->right->depth;
    item->depth = below + 1;
    return item;
}

CbeExprItem *cbeNewTextItem(TypeWord dtype, SymbolRecord *subtype, const std::string &text) {
    CbeExprItem *item = cbeNewExprItem(cekText, dtype, subtype);
    // The node owns its own copy of the text, which cbeFreeExprItem releases with std::free.
    item->text = heapZstrDup(text.c_str());
    return item;
}

CbeExprItem *cbeNewIntItem(int64_t value, TypeWord dtype) {
    const TypeTableRow &r = row(dtype);
    // Constants are kept only in the 4-byte and 8-byte integer types, with the signedness of the
    // requested type: a btUbyte constant becomes btUlong. A caller that needs the exact narrow
    // type has to cast the item, as cbeVregToExpr does.
    TypeWord t = r.size == 8 ? (r.isSigned ? btLongint : btUlongint) : (r.isSigned ? btLong : btUlong);
    CbeExprItem *item = cbeNewExprItem(cekConst, t, nullptr);
    item->intValue = value;
    return item;
}

CbeExprItem *cbeNewFloatItem(double value, TypeWord dtype) {
    CbeExprItem *item = cbeNewExprItem(cekConst, dtype, nullptr);
    // The bits of the double go into intValue unchanged, for single precision too. Readers must
    // copy them back into a double, as renderInto does; converting the integer would give another
    // number.
    std::memcpy(&item->intValue, &value, sizeof value);
    return item;
}

// Frees this node alone. The children stay alive, which cbeNewUnaryItem relies on when it removes
// a node and keeps what was below it.
void cbeFreeExprItem(CbeExprItem *item) {
    if (item == nullptr) return;
    if (item->kind == cekText) std::free(item->text);
    poolListDeleteNode(&cbe.exprItems, item);
}

void cbeFreeExprTree(CbeExprItem *item) {
    if (item == nullptr) return;
    cbeFreeExprTree(item->left);
    cbeFreeExprTree(item->right);
    cbeFreeExprItem(item);
}

// ---- casts and result types ----

CbeExprItem *cbeCastItem(TypeWord dtype, SymbolRecord *subtype, CbeExprItem *item) {
    if (item->dtype == dtype && item->subtype == subtype) return item;
    bool itemPtr = item->dtype != typeNone && typePtrDepth(item->dtype) > 0;
    bool toPtr = dtype != typeNone && typePtrDepth(dtype) > 0;
    // Two non-pointer types with the same sized index need no cast, so the item comes back with
    // its old dtype. Callers can't assume that the result carries exactly the type they asked for.
    if (!itemPtr && !toPtr && item->dtype != typeNone && dtype != typeNone &&
        cbeSizedIndex(item->dtype) == cbeSizedIndex(dtype))
        return item;
    // Of two pointer casts in a row only the outer one matters, so the existing cast is retyped in
    // place instead of nested. Its marks stay, and with them the volatile qualifier.
    if (item->kind == cekCast && itemPtr && toPtr) {
        item->dtype = dtype;
        item->subtype = subtype;
        return item;
    }
    CbeExprItem *cast = cbeNewExprItem(cekCast, dtype, subtype);
    // Only the volatile mark passes through a cast. The wide mark is dropped, because a C cast to
    // a floating type rounds the value to that type.
    cast->marks = item->marks & cemIntoVolatile;
    cast->left = item;
    return withDepth(cast);
}

std::string cbeCastTypeText(const CbeExprItem *cast) {
    TypeWord t = cast->dtype;
    bool functionPointer = typeBase(t) == btFunction && typePtrDepth(t) == 1;
    // The qualifier belongs to what is pointed to, so one pointer level is taken off and written
    // back as "volatile*". Non-pointers have nothing to qualify, and a function pointer's type
    // name can't be built by appending to it.
    if ((cast->marks & cemIntoVolatile) == 0 || t == typeNone || typePtrDepth(t) == 0 ||
        functionPointer)
        return cbeTypeName(t, cast->subtype);
    return cbeTypeName(typeRemovePtr(t), cast->subtype) + " volatile*";
}

// Prepares a value for use outside its expression by settling its marks: a wide float is cast to
// its own type, and a pointer into a volatile local gets an unqualified type. The casts are built
// directly, since cbeCastItem would return the item unchanged when the type is already the same.
CbeExprItem *cbePlainValue(CbeExprItem *item) {
    if (item->marks & cemWide) {
        // rounded to its type as C rounds it without the temporary, also
        // where no conversion would (a variadic argument)
        CbeExprItem *cast = cbeNewExprItem(cekCast, item->dtype, item->subtype);
        cast->left = item;
        return withDepth(cast);
    }
    if ((item->marks & cemIntoVolatile) == 0) return item;
    // A non-pointer needs no conversion, and a node that is already a cast only has to lose the
    // mark, after which cbeCastTypeText names the plain type.
    if (item->dtype == typeNone || typePtrDepth(item->dtype) == 0 || item->kind == cekCast) {
        item->marks &= ~uint32_t(cemIntoVolatile);
        return item;
    }
    // The new cast carries no mark while the item below keeps its own, so only the outermost type
    // loses the qualifier.
    CbeExprItem *cast = cbeNewExprItem(cekCast, item->dtype, item->subtype);
    cast->left = item;
    return withDepth(cast);
}

TypeWord cbeBopResultType(int32_t op, TypeWord ltype, TypeWord rtype) {
    if (op >= 0 && op < astOperatorCount && (astOperatorTable[op].flags & ofRelational))
        return btLong;
    if (rowOf(ltype) == btDouble || rowOf(rtype) == btDouble) return btDouble;
    if (rowOf(ltype) == btSingle || rowOf(rtype) == btSingle) return btSingle;
    // An integer result is signed only if both operands are, and 8 bytes wide if either is: btLong
    // with btUlongint gives btUlongint. Narrower operands rise to 4 bytes. Pointers take part
    // through the pointer row, so the result type is never a pointer.
    bool wide = row(ltype).size == 8 || row(rtype).size == 8;
    bool isSigned = row(ltype).isSigned && row(rtype).isSigned;
    if (wide) return isSigned ? btLongint : btUlongint;
    return isSigned ? btLong : btUlong;
}

// ---- symbols ----

bool cbeSymbolIsArray(const SymbolRecord *sym) {
    // Symbols that are reached through a reference, a descriptor or an import are not arrays in
    // this sense, whatever their type: their name doesn't denote the storage itself. This must be
    // decided before the dimensions and string types are looked at.
    if (sym->attrs & (saRefVar | saParamByDesc | saParamByRef | saImport)) return false;
    if (sym->symClass == scVariable || sym->symClass == scField) {
        if (sym->attrs & saDynamic) return false;
        if (sym->var.dimCount > 0) return true;
    }
    if (typePtrDepth(sym->type) > 0) return false;
    int32_t b = typeBase(sym->type);
    return b == btZstring || b == btWstring || b == btFixString;
}

CbeExprItem *cbeNewSymbolItem(SymbolRecord *sym) {
    // A dynamic array is represented by its descriptor variable, so the descriptor replaces the
    // symbol before its kind is examined.
    if (sym->symClass == scVariable && (sym->attrs & saDynamic) && sym->var.descriptor != nullptr)
        sym = sym->var.descriptor;
    CbeExprItem *item;
    if (sym->symClass == scLabel) {
        item = cbeNewExprItem(cekSymbol, btAny | typePtrLevel, nullptr);
    } else if (sym->symClass == scProc) {
        item = cbeNewExprItem(cekSymbol, btFunction | typePtrLevel, sym);
    } else if (cbeSymbolIsArray(sym)) {
        // The array's own node has no type, which makes cbeCastItem always put an element-pointer
        // cast on top of it. The volatile mark goes on that cast, where cbeCastTypeText looks for
        // it.
        item = cbeNewExprItem(cekSymbol, typeNone, nullptr);
        item->sym = sym;
        CbeExprItem *elements = cbeCastItem(typeAddPtr(typeLow(sym->type)), sym->subtype, item);
        if (cbeIsVolatileLocal(sym)) elements->marks |= cemIntoVolatile;
        return elements;
    } else if (sym->status & ssMainArgv) {
        item = cbeNewExprItem(cekSymbol, btByte | (2 * typePtrLevel), nullptr);
    } else {
        TypeWord t;
        SymbolRecord *st;
        symtabVarAccessType(sym, &t, &st);
        item = cbeNewExprItem(cekSymbol, t, st);
    }
    item->sym = sym;
    return item;
}

// ---- unary, binary and builtin nodes ----

CbeExprItem *cbeNewUnaryItem(int32_t op, CbeExprItem *child) {
    int32_t folds = -1;
    TypeWord t = child->dtype;
    switch (op) {
    case opAddrOf:
        folds = opDeref;
        t = typeAddPtr(child->dtype);
        break;
    case opDeref:
        folds = opAddrOf;
        t = typePtrDepth(child->dtype) > 0 ? typeRemovePtr(child->dtype) : child->dtype;
        break;
    case opNot:
    case opNeg:
        folds = op;
        t = cbeBopResultType(op, child->dtype, child->dtype);
        break;
    default: break;
    }
    // An operation directly on its inverse cancels out: the address of *p is p again, and -(-x) is
    // x. Only the child node is freed, because the tree below it is what the caller gets back. The
    // child pointer is dead after this.
    if (folds >= 0 && child->kind == cekUnary && child->op == folds) {
        CbeExprItem *inner = child->left;
        cbeFreeExprItem(child);
        return inner;
    }
    CbeExprItem *item = cbeNewExprItem(cekUnary, t, child->subtype);
    item->left = child;
    item->op = op;
    // Negation doesn't round, so a value held in excess precision is still in excess precision
    // afterwards.
    if (op == opNeg) item->marks |= child->marks & cemWide;
    if (op == opAddrOf && child->kind == cekSymbol && cbeIsVolatileLocal(child->sym))
        item->marks |= cemIntoVolatile;
    return withDepth(item);
}

// ---- comparisons their operands decide ----

// gcc warns of a comparison whose outcome the form of its operands gives
// away: an operand compared with itself, or a bit that an OR sets or an AND
// clears on one side while the other side has it the other way ((x | 1) == 0,
// as a condition like "a OR 1" is tested). Such a comparison is written as
// its outcome.

static bool isIntegerValue(TypeWord t) {
    return t != typeNone && typePtrDepth(t) == 0 && row(t).typeClass == typeClassInteger;
}

// The bits of an integer value known from its tree, over its 64-bit form
// (extended from the type's width by the type's signedness).
struct KnownBits {
    // A bit set in neither mask is unknown. No bit may be set in both, or a comparison could be
    // decided both ways.
    uint64_t ones = 0, zeros = 0;
};

// The value converted to an integer type: cut to its width, then extended.
static KnownBits convertBits(KnownBits k, TypeWord to) {
    int32_t bits = 8 * row(to).size;
    if (bits <= 0 || bits >= 64) return k;
    // For an 8-bit signed type the mask is 0xFF and the sign bit 0x80, so a known 0x80 becomes
    // 0xFFFFFFFFFFFFFF80. When the sign bit is unknown, the bits above the width stay unknown too.
    // Widths of 64 bits need no change, and shifting by 64 would be undefined.
    uint64_t mask = (uint64_t(1) << bits) - 1, sign = uint64_t(1) << (bits - 1);
    k.ones &= mask;
    k.zeros &= mask;
    if (!row(to).isSigned) k.zeros |= ~mask;
    else if (k.ones & sign) k.ones |= ~mask;
    else if (k.zeros & sign) k.zeros |= ~mask;
    return k;
}

static KnownBits knownBits(const CbeExprItem *e) {
    KnownBits k;
    if (!isIntegerValue(e->dtype)) return k;
    switch (e->kind) {
    case cekConst:
        k.ones = uint64_t(e->intValue);
        k.zeros = ~k.ones;
        break;
    case cekCast:
        // A cast from a float or a pointer leaves all bits unknown, since the bits of its operand
        // say nothing about the converted integer.
        if (isIntegerValue(e->left->dtype)) k = knownBits(e->left);
        break;
    case cekBinary:
        // The range test relies on the comparison operators being numbered together from opEq to
        // opLe; decidedOutcome's callers and cbeNewBinaryItem depend on the same order.
        if (e->op >= opEq && e->op <= opLe) {
            k.zeros = ~uint64_t(1); // 0 or 1
        } else if (e->op == opAnd || e->op == opOr || e->op == opXor) {
            KnownBits l = convertBits(knownBits(e->left), e->dtype);
            KnownBits r = convertBits(knownBits(e->right), e->dtype);
            if (e->op == opAnd) {
                k.ones = l.ones & r.ones;
                k.zeros = l.zeros | r.zeros;
            } else if (e->op == opOr) {
                k.ones = l.ones | r.ones;
                k.zeros = l.zeros & r.zeros;
            } else {
                // A result bit of XOR is known only where both operand bits are: it is one where
                // they differ and zero where they agree.
                k.ones = (l.ones & r.zeros) | (l.zeros & r.ones);
                k.zeros = (l.ones & r.ones) | (l.zeros & r.zeros);
            }
        }
        break;
    default: break;
    }
    return convertBits(k, e->dtype);
}

// Whether two trees compute the same value the same way, operands of + * &
// | ^ == <> in either order; a search that grows past its budget answers no.
static bool sameTree(const CbeExprItem *a, const CbeExprItem *b, int32_t *budget) {
    if (a == nullptr || b == nullptr) return a == b;
    // The budget is shared by the whole search through the pointer. Trying commutative operands in
    // both orders can double the work at every level, so without the limit a deep tree could take
    // exponential time. Running out only means that the comparison is written in full.
    if (--*budget < 0) return false;
    if (a->kind != b->kind || a->dtype != b->dtype || a->subtype != b->subtype) return false;
    switch (a->kind) {
    case cekText: return std::strcmp(a->text, b->text) == 0;
    case cekConst: return a->intValue == b->intValue;
    case cekSymbol: return a->sym == b->sym;
    case cekCast: return sameTree(a->left, b->left, budget);
    default: break;
    }
    if (a->op != b->op) return false;
    if (sameTree(a->left, b->left, budget) && sameTree(a->right, b->right, budget)) return true;
    bool commutes = a->kind == cekBinary && (a->op == opAdd || a->op == opMul || a->op == opAnd ||
                                             a->op == opOr || a->op == opXor || a->op == opEq ||
                                             a->op == opNe);
    return commutes && sameTree(a->left, b->right, budget) && sameTree(a->right, b->left, budget);
}

// Whether computing the tree does nothing but compute its value (no call,
// no divisor check, no variadic fetch).
static bool onlyComputes(const CbeExprItem *e) {
    if (e == nullptr) return true;
    switch (e->kind) {
    // A text item is opaque and counts as harmless only with cemTemp, the mark cbeVregToExpr gives
    // to the name of a temporary. Other text may hold a call, which must not be thrown away.
    case cekText: return (e->marks & cemTemp) != 0;
    case cekBuiltin: return false;
    default: return onlyComputes(e->left) && onlyComputes(e->right);
    }
}

// The outcome of a comparison its operands decide (0 or 1), or -1.
static int32_t decidedOutcome(int32_t op, const CbeExprItem *l, const CbeExprItem *r) {
    bool equal = op == opEq || op == opGe || op == opLe;
    if (isIntegerValue(l->dtype) && isIntegerValue(r->dtype) && (op == opEq || op == opNe)) {
        // opAdd is passed to obtain the type in which the operands are compared; a relational
        // operator would return btLong, the type of the outcome.
        TypeWord common = cbeBopResultType(opAdd, l->dtype, r->dtype);
        KnownBits a = convertBits(knownBits(l), common), b = convertBits(knownBits(r), common);
        // One bit known to differ settles equality. For (x | 1) == 0 the left side has bit 0 in
        // ones and the right side has it in zeros, so == gives 0 and <> gives 1. Bits that agree
        // prove nothing unless the trees match as well.
        if ((a.ones & b.zeros) | (a.zeros & b.ones)) return op == opNe ? 1 : 0;
    }
    if (isFloat(l->dtype) || isFloat(r->dtype)) return -1; // NaN differs from itself
    int32_t budget = 4096;
    if (sameTree(l, r, &budget)) return equal ? 1 : 0;
    return -1;
}

// The outcome as a constant; an operand that does more than compute its
// value is still computed, first.
static CbeExprItem *decidedComparison(int32_t outcome, CbeExprItem *left, CbeExprItem *right) {
    CbeExprItem *item = cbeNewIntItem(outcome, btLong);
    // The right operand is wrapped first so that the left one ends up outermost: with two calls
    // the tree is (left, (right, outcome)), and the comma operator runs left before right.
    // Operands that merely compute are freed, since this function owns both.
    for (CbeExprItem *operand : {right, left}) {
        if (onlyComputes(operand)) {
            cbeFreeExprTree(operand);
            continue;
        }
        CbeExprItem *sequence = cbeNewExprItem(cekBinary, btLong, nullptr);
        sequence->op = cbeOpSequence;
        sequence->left = cbeCastItem(btAny, nullptr, operand);
        sequence->right = item;
        item = withDepth(sequence);
    }
    return item;
}

CbeExprItem *cbeNewBinaryItem(int32_t op, CbeExprItem *left, CbeExprItem *right) {
    // The outcome is tried before any cast or node is made, because decidedComparison consumes
    // both operands. Neither may be touched after that return.
    if (op >= opEq && op <= opLe) {
        int32_t outcome = decidedOutcome(op, left, right);
        if (outcome >= 0) return decidedComparison(outcome, left, right);
    }
    if (op >= opEq && op <= opLe && left->dtype != typeNone && right->dtype != typeNone &&
        typePtrDepth(left->dtype) > 0 && typePtrDepth(right->dtype) > 0 &&
        (typeMangleBase(left->dtype) == btVaList || typeMangleBase(right->dtype) == btVaList)) {
        left = cbeCastItem(bytePtr, nullptr, left);
        right = cbeCastItem(bytePtr, nullptr, right);
    }
    // The sum of a pointer and an offset gets an integer dtype here even if C computes it as a
    // pointer. Code that wants an address therefore casts the result back, as memoryOperand and
    // cbeNewSymOffsetItem do, and that cast picks up the volatile mark set below.
    CbeExprItem *item = cbeNewExprItem(cekBinary, cbeBopResultType(op, left->dtype, right->dtype),
                                       nullptr);
    item->left = left;
    item->right = right;
    item->op = op;
    // Address arithmetic stays inside the volatile local it starts from.
    if ((op == opAdd || op == opSub) && ((left->marks | right->marks) & cemIntoVolatile))
        item->marks |= cemIntoVolatile;
    // C computes in the wider type of its operands.
    if (isFloat(item->dtype)) item->marks |= (left->marks | right->marks) & cemWide;
    return withDepth(item);
}

CbeExprItem *cbeNewBuiltinItem(int32_t op, TypeWord dtype, SymbolRecord *subtype,
                               CbeExprItem *left, CbeExprItem *right) {
    CbeExprItem *item = cbeNewExprItem(cekBuiltin, dtype, subtype);
    item->left = left;
    item->right = right;
    item->op = op;
    return withDepth(item);
}

CbeExprItem *cbeNewSymOffsetItem(SymbolRecord *sym, int64_t offset) {
    CbeExprItem *item = cbeNewSymbolItem(sym);
    // Arrays, procedures and labels already yield an address as their symbol item, and an import's
    // item is used as the address as it stands. Only the remaining symbols need the address
    // operator.
    if ((sym->attrs & saImport) == 0 && !cbeSymbolIsArray(sym) && sym->symClass != scProc &&
        sym->symClass != scLabel)
        item = cbeNewUnaryItem(opAddrOf, item);
    // an address sum, as for a pointer operand: the offset may lead
    // outside the symbol's object
    if (offset != 0)
        item = cbeCastItem(bytePtr, nullptr,
                           cbeNewBinaryItem(opAdd, cbeCastItem(TypeWord(btInteger), nullptr, item),
                                            cbeNewIntItem(offset, btInteger)));
    return item;
}

// ---- operands ----

static bool needsAddressForRetype(const CbeExprItem *s, const VirtualReg *v) {
    if (s->dtype == v->dtype && s->subtype == v->subtype) return false;
    if (s->dtype == typeNone) return true;
    int32_t rv = rowOf(v->dtype), rs = rowOf(s->dtype);
    // Types of one class can share the plain symbol, since a value cast then gives the wanted
    // type. Between classes, such as integer and float, a cast would convert the number where the
    // stored bits are to be read, so the access must go through a retyped pointer.
    if (symtabTypeTable[rv].typeClass != symtabTypeTable[rs].typeClass) return true;
    if (rv == btString || rs == btString) return true;
    if (rv == btStruct || rs == btStruct)
        return symtabVaListKind(v->sym->type, v->sym->subtype) != 3;
    return false;
}

// Builds the C lvalue for a memory operand: the symbol's name where the types allow it, otherwise
// a dereference of a typed pointer made from base, index and offset. Index and offset count bytes,
// so they are added before the cast to the final pointer type; afterwards C would scale them by
// the element size.
static CbeExprItem *memoryOperand(VirtualReg *v) {
    TypeWord ptrType = typeAddPtr(v->dtype);
    if (v->sym == nullptr) {
        CbeExprItem *e = nullptr;
        if (v->index != nullptr) {
            e = cbeVregToExpr(v->index, false);
            // an address sum, not C pointer arithmetic, which gcc assumes
            // stays inside one object: a pointer moved outside its object
            // and indexed back into it reaches the object
            if (v->offset != 0)
                e = cbeNewBinaryItem(opAdd, cbeCastItem(TypeWord(btInteger), nullptr, e),
                                     cbeNewIntItem(v->offset, btInteger));
        } else {
            // With neither symbol nor index the offset is itself the address.
            e = cbeNewIntItem(v->offset, btInteger);
        }
        return cbeNewUnaryItem(opDeref, cbeCastItem(ptrType, v->subtype, e));
    }
    bool hasExtra = v->offset != 0 || (v->kind == vrIdx && v->index != nullptr);
    bool isArray = cbeSymbolIsArray(v->sym);
    CbeExprItem *s = cbeNewSymbolItem(v->sym);
    bool needAddress = isArray || hasExtra || needsAddressForRetype(s, v);
    if (!needAddress) return s;
    if (!isArray) s = cbeNewUnaryItem(opAddrOf, s);
    if (hasExtra) {
        // The base becomes an integer or a byte pointer before anything is added, so an offset of
        // 4 moves by 4 bytes whatever the symbol's type.
        s = cbeCastItem(isArray ? TypeWord(btInteger) : bytePtr, nullptr, s);
        if (v->kind == vrIdx && v->index != nullptr)
            s = cbeNewBinaryItem(opAdd, s, cbeVregToExpr(v->index, false));
        if (v->offset != 0) s = cbeNewBinaryItem(opAdd, s, cbeNewIntItem(v->offset, btInteger));
    }
    // If the address is already a pointer cast, cbeCastItem retypes it in place, so an array read
    // without an offset gets a single cast.
    return cbeNewUnaryItem(opDeref, cbeCastItem(ptrType, v->subtype, s));
}

// Reading a register operand changes state: it removes the waiting tree from the map. An operand
// must therefore be converted once per use, and an index register read by memoryOperand is
// consumed in the same way.
CbeExprItem *cbeVregToExpr(VirtualReg *v, bool noCast) {
    CbeExprItem *e;
    switch (v->kind) {
    case vrImm:
        if (isFloat(v->dtype)) {
            double d;
            std::memcpy(&d, &v->imm, sizeof d);
            e = cbeNewFloatItem(d, v->dtype);
        } else if (v->dtype == btBoolean) {
            // Any nonzero boolean immediate becomes 1, so an immediate of -1 is written as 1.
            e = cbeNewIntItem(v->imm != 0 ? 1 : 0, btInteger);
        } else {
            e = cbeNewIntItem(v->imm, v->dtype);
        }
        break;
    case vrReg:
        e = cbeTakeVregExpr(v->reg);
        if (e == nullptr) {
            // With no tree waiting, the value is read by the name of its temporary, such as vr$12
            // for register 12. The mark tells onlyComputes that reading it has no side effect.
            e = cbeNewTextItem(v->dtype, v->subtype, "vr$" + std::to_string(v->reg));
            e->marks |= cemTemp;
        }
        break;
    case vrOfs: e = cbeNewSymOffsetItem(v->sym, v->offset); break;
    default: e = memoryOperand(v); break;
    }
    if (!noCast) e = cbeCastItem(v->dtype, v->subtype, e);
    return e;
}

// ---- the vreg-expression map ----

// The entries are found through the index by register number, so taking
// one costs the same however many wait (a long chain of calls leaves one
// behind for every result it reads through a temporary).
void cbeMapVreg(int32_t reg, CbeExprItem *item) {
    // The map owns the tree from here until cbeTakeVregExpr hands it out or cbeFreeVregExprs frees
    // it.
    auto *entry = static_cast<CbeVregExpr *>(poolListNewNode(&cbe.vregExprs));
    entry->reg = reg;
    entry->item = item;
    entry->later = nullptr;
    // If the register already has an entry, try_emplace leaves it in place and the new one goes to
    // the end of its chain. Mapping A and then B to one register thus gives A on the first take
    // and B on the second.
    auto [slot, added] = cbe.vregIndex.try_emplace(reg, entry);
    if (added) return;
    CbeVregExpr *last = slot->second;
    while (last->later != nullptr) last = last->later;
    last->later = entry;
}

CbeExprItem *cbeTakeVregExpr(int32_t reg) {
    auto slot = cbe.vregIndex.find(reg);
    if (slot == cbe.vregIndex.end()) return nullptr;
    CbeVregExpr *entry = slot->second;
    // The index is moved to the next entry, or loses its slot, before the entry is deleted;
    // otherwise it would point to a released node.
    if (entry->later != nullptr) slot->second = entry->later;
    else cbe.vregIndex.erase(slot);
    CbeExprItem *item = entry->item;
    poolListDeleteNode(&cbe.vregExprs, entry);
    return item;
}

void cbeFreeVregExprs() {
    // The pool list is walked, not the index, because the index reaches chained entries only
    // through the first one. It is cleared afterwards, as its pointers are no longer valid.
    while (void *e = poolListFirst(&cbe.vregExprs)) {
        cbeFreeExprTree(static_cast<CbeVregExpr *>(e)->item);
        poolListDeleteNode(&cbe.vregExprs, e);
    }
    cbe.vregIndex.clear();
}

// ---- constant texts ----

std::string cbeIntConstText(TypeWord dtype, int64_t value) {
    const TypeTableRow &r = row(dtype);
    char text[48];
    if (r.isSigned && r.size == 8) {
        // The most negative value has no literal of its own: -9223372036854775808
        // would negate an unsigned literal.
        if (value == INT64_MIN) return "(-9223372036854775807ll - 1)";
        std::snprintf(text, sizeof text, "%" PRId64 "ll", value);
    } else if (r.isSigned) {
        // Types below 8 bytes are written from the low 32 bits, so a stored 4294967295 becomes -1
        // in a signed type and 4294967295u in an unsigned one.
        auto narrow = int32_t(value);
        // The same for 32 bits: -2147483648 would be a wider or unsigned value.
        if (narrow == INT32_MIN) return "(-2147483647 - 1)";
        std::snprintf(text, sizeof text, "%" PRId32, narrow);
    } else if (r.size == 8) {
        std::snprintf(text, sizeof text, "%" PRIu64 "ull", uint64_t(value));
    } else {
        std::snprintf(text, sizeof text, "%" PRIu32 "u", uint32_t(value));
    }
    return text;
}

std::string cbeFloatConstText(TypeWord dtype, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bool isDouble = dtype == btDouble;
    // Infinities and NaNs have no literal in C, so they are recognised by the upper half of the
    // double and written as builtins. 0xFFF00000, for instance, has the sign bit and all exponent
    // bits set and gives negative infinity.
    switch (uint32_t(bits >> 32)) {
    case 0x7FF00000u: return isDouble ? "__builtin_inf()" : "__builtin_inff()";
    case 0xFFF00000u: return isDouble ? "(-__builtin_inf())" : "(-__builtin_inff())";
    case 0x7FF80000u: return isDouble ? "__builtin_nan( \"\" )" : "__builtin_nanf( \"\" )";
    case 0xFFF80000u: return isDouble ? "(-__builtin_nan( \"\" ))" : "(-__builtin_nanf( \"\" ))";
    default: break;
    }
    // A hexadecimal float literal can state a binary value exactly, where a shortened decimal
    // could round. Without the "f" a single constant would be a double and draw the surrounding
    // arithmetic into double precision.
    std::string text = doubleToHexFloatLiteral(value);
    if (dtype == btSingle) text += "f";
    return text;
}

// A literal's characters: escapes in hex, a literal broken where a hex digit
// would extend an escape or where a trigraph would form.
static void appendLiteralChars(std::string &target, const uint32_t *wide, const char *narrow,
                               int64_t length, int32_t hexDigits, const char *reopen) {
    auto at = [&](int64_t i) -> uint32_t {
        // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended,
        // which would turn 0xFF into 0xFFFFFFFF.
        return wide != nullptr ? wide[i] : uint32_t(static_cast<unsigned char>(narrow[i]));
    };
    for (int64_t i = 0; i < length; i++) {
        uint32_t c = at(i);
        if (c < 32 || c > 126 || c == '\\' || c == '"') {
            char hex[24];
            std::snprintf(hex, sizeof hex, "\\x%0*" PRIX32, hexDigits, c);
            target += hex;
            // A hex escape in C has no maximum length: byte 0x0A followed by "B" would be read as
            // the one escape \x0AB. It is written as "\x0A" "B" instead, and the compiler joins
            // the adjacent literals again.
            if (i + 1 < length && c < 0x110000 && isHexDigitChar(int32_t(at(i + 1))))
                target += reopen;
            continue;
        }
        target += char(c);
        if (c == '?' && i + 2 < length && at(i + 1) == '?' && std::strchr("=/'()!<>-", int(at(i + 2))))
            target += reopen;
    }
}

void cbeStringLiteral(std::string &target, const char *bytes, int64_t length) {
    target += '"';
    appendLiteralChars(target, nullptr, bytes, length, 2, "\" \"");
    target += '"';
}

void cbeWstringLiteral(std::string &target, const uint32_t *chars, int64_t length) {
    target += "L\"";
    // Each byte of a wide character takes two hex digits, so 2-byte characters give four. The
    // reopening text repeats the L prefix to keep every piece a wide literal.
    appendLiteralChars(target, chars, nullptr, length, 2 * cbeWcharSize(), "\" L\"");
    target += '"';
}

// ---- operator texts ----

static const char *binaryOpText(int32_t op) {
    switch (op) {
    case opAdd: return " + ";
    case opSub: return " - ";
    case opMul: return " * ";
    // Both divisions share one C operator, so the types of the rendered operands decide whether C
    // divides as integers or as floats.
    case opDiv:
    case opIntDiv: return " / ";
    case opMod: return " % ";
    case opAnd: return " & ";
    case opOr: return " | ";
    case opXor: return " ^ ";
    case opShl: return " << ";
    case opShr: return " >> ";
    case opEq: return " == ";
    case opGt: return " > ";
    case opLt: return " < ";
    case opNe: return " != ";
    case opGe: return " >= ";
    case opLe: return " <= ";
    default: return "";
    }
}

// Returns the C spelling, and through isFunction whether renderInto must write a call or a prefix
// operator.
static const char *unaryOpText(int32_t op, TypeWord dtype, bool *isFunction) {
    *isFunction = true;
    bool single = dtype == btSingle;
    switch (op) {
    case opAddrOf: *isFunction = false; return "&";
    case opDeref: *isFunction = false; return "*";
    case opNeg: *isFunction = false; return "-";
    case opNot: *isFunction = false; return "~";
    case opAbs: {
        int32_t index = cbeSizedIndex(dtype);
        if (index == 7 || index == 8) return "__builtin_llabs";
        if (dtype == btSingle) return "__builtin_fabsf";
        if (dtype == btDouble) return "__builtin_fabs";
        return "__builtin_abs";
    }
    case opSin: return single ? "__builtin_sinf" : "__builtin_sin";
    case opAsin: return single ? "__builtin_asinf" : "__builtin_asin";
    case opCos: return single ? "__builtin_cosf" : "__builtin_cos";
    case opAcos: return single ? "__builtin_acosf" : "__builtin_acos";
    case opTan: return single ? "__builtin_tanf" : "__builtin_tan";
    case opAtan: return single ? "__builtin_atanf" : "__builtin_atan";
    case opSqrt: return single ? "__builtin_sqrtf" : "__builtin_sqrt";
    case opLog: return single ? "__builtin_logf" : "__builtin_log";
    case opExp: return single ? "__builtin_expf" : "__builtin_exp";
    case opFloor: return single ? "__builtin_floorf" : "__builtin_floor";
    default: *isFunction = false; return "";
    }
}

// ---- rendering ----

static void renderSymbol(std::string &out, SymbolRecord *sym) {
    if (sym->symClass == scVariable && (sym->attrs & saLiteral)) {
        bool wide = typeLow(sym->type) == btWstring;
        int64_t chars = wide ? sym->length / cbeWcharSize() : sym->length;
        // The last character counted in the length is the terminator, which a C literal adds by
        // itself, so 12 bytes of 4-byte characters write two. The limit by the decoded count below
        // keeps the writer inside the decoded buffer.
        int64_t n = chars > 0 ? chars - 1 : 0;
        int32_t decoded = 0;
        if (wide) {
            const uint32_t *codes = wlitDecodeBytes(sym->var.text, &decoded);
            cbeWstringLiteral(out, codes, n < decoded ? n : decoded);
        } else {
            const char *bytes = litDecodeBytes(sym->var.text, &decoded);
            cbeStringLiteral(out, bytes, n < decoded ? n : decoded);
        }
        return;
    }
    // A label's address is taken with gcc's && operator and a procedure's with &, in keeping with
    // the pointer types cbeNewSymbolItem gives them.
    if (sym->symClass == scLabel) out += "&&";
    else if (sym->symClass == scProc) out += "&";
    const char *name = symtabMangledName(sym);
    out += name != nullptr ? name : "";
}

// Appends the text of a tree without freeing anything. The parens argument matters only for binary
// nodes: the other kinds bind tightly enough or bring their own brackets. Children are mostly
// rendered with parentheses, so the tree's grouping never depends on C's precedence rules.
static void renderInto(std::string &out, CbeExprItem *item, bool parens) {
    switch (item->kind) {
    case cekText: out += item->text != nullptr ? item->text : ""; break;
    case cekConst:
        if (isFloat(item->dtype)) {
            double d;
            std::memcpy(&d, &item->intValue, sizeof d);
            out += cbeFloatConstText(item->dtype, d);
        } else {
            out += cbeIntConstText(item->dtype, item->intValue);
        }
        break;
    case cekSymbol: renderSymbol(out, item->sym); break;
    case cekCast:
        out += "(" + cbeCastTypeText(item) + ")";
        renderInto(out, item->left, true);
        break;
    case cekUnary: {
        bool isFunction;
        // C's abs builtins answer int or long long: an unsigned operand's ABS
        // keeps its own type, so a later widening does not sign-extend it.
        if (item->op == opAbs && !isFloat(item->dtype))
            out += "(" + cbeTypeName(item->dtype, item->subtype) + ")";
        out += unaryOpText(item->op, item->dtype, &isFunction);
        CbeExprItem *child = item->left;
        if (isFunction) {
            out += "( ";
            renderInto(out, child, false);
            out += " )";
        } else {
            // A nested unary or a negative constant keeps its own parentheses,
            // so no "--" or "&&" token forms.
            size_t mark = out.size();
            // The child is rendered into a string of its own because its first character decides
            // whether it is wrapped: negating the constant -5 must give -(-5), not --5.
            std::string inner;
            renderInto(inner, child, true);
            bool wrap = child->kind == cekUnary || (!inner.empty() && inner[0] == '-') ||
                        (!inner.empty() && inner[0] == '&' && item->op == opAddrOf);
            out.resize(mark);
            if (wrap) out += "(" + inner + ")";
            else out += inner;
        }
        break;
    }
    case cekBinary:
        if (item->op == cbeOpSequence) {
            // always in parentheses: a comma at an argument's level would
            // end the argument
            out += "(";
            renderInto(out, item->left, true);
            out += ", ";
            renderInto(out, item->right, true);
            out += ")";
            break;
        }
        if (parens) out += "(";
        renderInto(out, item->left, true);
        out += binaryOpText(item->op);
        renderInto(out, item->right, true);
        if (parens) out += ")";
        break;
    case cekBuiltin:
        switch (item->op) {
        case opVaStart:
        case opVaCopy:
            out += item->op == opVaStart ? "__builtin_va_start( " : "__builtin_va_copy( ";
            renderInto(out, item->left, true);
            out += ", ";
            renderInto(out, item->right, true);
            out += ")";
            break;
        // The same operator codes also occur in cekBinary nodes, which write a bare / or %. The
        // node kind, not the operator, selects the guarded form.
        case opIntDiv:
        case opMod: {
            // a guarded division (the macros of the module's head), signed
            // or unsigned as C divides the two operands
            bool isSigned = row(item->dtype).isSigned;
            if (item->op == opIntDiv) out += isSigned ? "zq_SDIV( " : "zq_DIV( ";
            else out += isSigned ? "zq_SMOD( " : "zq_MOD( ";
            renderInto(out, item->left, true);
            out += ", ";
            renderInto(out, item->right, true);
            out += " )";
            break;
        }
        case opVaEnd:
            out += "__builtin_va_end( ";
            renderInto(out, item->left, true);
            out += ")";
            break;
        case opVaArg:
            out += "__builtin_va_arg( ";
            renderInto(out, item->left, true);
            // The node's own type is the type fetched from the argument list, so it is written as
            // the second argument.
            out += ", " + cbeTypeName(item->dtype, item->subtype) + ")";
            break;
        default: break;
        }
        break;
    default: break;
    }
}

// Consumes the tree: after the call the pointer is dead, so an expression needed twice must be
// kept as text. A null item gives an empty string.
std::string cbeRenderExpr(CbeExprItem *item, bool parens) {
    std::string text;
    if (item == nullptr) return text;
    renderInto(text, item, parens);
    cbeFreeExprTree(item);
    return text;
}
