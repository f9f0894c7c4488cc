// ast-node-bop: binary operations (BOP nodes). The constructor is where the
// rules of two-operand operators live: operator overloads, string and
// wide-string operations (literal folds or runtime calls), pointer
// arithmetic, integer promotion and the usual arithmetic conversions, the
// suspicious-operation warnings, constant folding, the canonical form
// (constants on the right, subtraction of a constant as addition of its
// negation) and the rewrites into other trees. Self-operators and the
// emission of BOP nodes are here too.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "hlp-str.h"
#include "rtl.h"
#include "symb-struct.h"
#include "symb.h"

// Builds, folds and emits two-operand expressions. astMakeBinOp is the public way in and wraps
// makeBinOp, a fixed sequence: overloads, structures, pointers and strings, then promotion,
// conversion to a common type, folding, canonical form and rewrites; a stage may return a finished
// tree and end the sequence. Several helpers call astMakeBinOp again for the smaller operations
// they produce, so the same rules apply to those. Operands are used up in success and failure
// alike, and null means failure. astEmitBinOp turns the nodes that remain into intermediate code.
static bool isConst(const SyntaxNode *node) {
    return node != nullptr && node->kind == nkConst;
}

// The relational operators must keep a contiguous run of codes from opEq to opLe for this range
// test to hold.
static bool isRelationalOp(int32_t op) {
    return op >= opEq && op <= opLe;
}

static bool isRelationalBop(const SyntaxNode *node) {
    return node != nullptr && node->kind == nkBop && isRelationalOp(int32_t(node->payload[owOp]));
}

static int32_t bitWidth(uint32_t dtype) {
    return int32_t(exprTypeRow(dtype)->size * 8);
}

// Negates a constant without folding warnings, keeping its type.
static SyntaxNode *negateConst(SyntaxNode *c) {
    // A raised astFoldDepth keeps foldInteger's overflow warning quiet, and it has to be lowered
    // again before returning. Negation may give the constant another type, so it is converted
    // back; if that fails, the tree is discarded and null returned.
    uint32_t dtype = c->dtype;
    SymbolRecord *subtype = c->subtype;
    astState.astFoldDepth++;
    SyntaxNode *neg = astMakeUnaryOp(opNeg, c);
    if (neg != nullptr && neg->kind == nkConst && typeLow(neg->dtype) != typeLow(dtype)) {
        SyntaxNode *back = astMakeConversion(dtype, subtype, neg, convNoCheck, nullptr);
        if (back == nullptr) astDiscardTree(neg);
        neg = back;
    }
    astState.astFoldDepth--;
    return neg;
}

static SyntaxNode *newBop(int32_t op, uint32_t dtype, SymbolRecord *subtype, SyntaxNode *l,
                          SyntaxNode *r, SymbolRecord *label, int32_t options) {
    SyntaxNode *node = astNewNode(nkBop, dtype, subtype);
    node->payload[owOp] = op;
    node->payload[owOptions] = options;
    astSetPayloadPtr(node, owLabel, label);
    node->l = l;
    node->r = r;
    return node;
}

// ---- string literals ----

static SymbolRecord *literalOf(const SyntaxNode *node) {
    return astStrLiteralSymOf(node);
}

// The fallback to 1 keeps the division in literalChars away from a zero size.
static int64_t wcharSize() {
    int64_t size = symtabTypeTable[btWstring].size;
    return size > 0 ? size : 1;
}

// Characters of a literal, without its terminator.
static int32_t literalChars(const SymbolRecord *lit) {
    // The stored length is in bytes and counts the terminator: a wide literal of 12 bytes with
    // 4-byte characters has 3 units and so 2 characters. A length of 0 gives 0, not -1.
    int64_t length = typeLow(lit->type) == btWstring ? lit->length / wcharSize() : lit->length;
    return length > 0 ? int32_t(length - 1) : 0;
}

static SyntaxNode *joinLiterals(SyntaxNode *l, SyntaxNode *r, bool wide) {
    SymbolRecord *a = literalOf(l);
    SymbolRecord *b = literalOf(r);
    // The stored texts are still encoded (literalCodes has to decode them), so the length of the
    // joined text is not its character count. That count is the sum of the two literals' own: 2
    // for "ab" and 1 for "c" make 3.
    std::string text = std::string(a->var.text != nullptr ? a->var.text : "") +
                       (b->var.text != nullptr ? b->var.text : "");
    int32_t chars = literalChars(a) + literalChars(b);
    SymbolRecord *joined =
        wide ? symtabWstringLiteral(text.c_str(), chars) : symtabStringLiteral(text.c_str(), chars);
    astDiscardTree(l);
    astDiscardTree(r);
    if (joined == nullptr) return nullptr;
    return astMakeVar(joined, 0, joined->type, joined->subtype);
}

// The literal's characters as codes, narrow or wide alike.
static std::vector<uint32_t> literalCodes(const SymbolRecord *lit) {
    std::vector<uint32_t> codes;
    const char *text = lit->var.text != nullptr ? lit->var.text : "";
    int32_t length = 0;
    if (typeLow(lit->type) == btWstring) {
        const uint32_t *units = wlitDecodeBytes(text, &length);
        for (int32_t i = 0; i < length && units != nullptr; i++) codes.push_back(units[i]);
    } else {
        const char *bytes = litDecodeBytes(text, &length);
        // The cast to uint8_t keeps bytes above 127 positive: 0xE9 becomes 233, where a signed
        // char would turn into a huge code and sort after everything else.
        for (int32_t i = 0; i < length && bytes != nullptr; i++) codes.push_back(uint8_t(bytes[i]));
    }
    return codes;
}

// The first differing code decides, so "b" sorts after "abc". When one text is the beginning of
// the other, the shorter one is smaller: "ab" against "abc" gives -1.
static int32_t compareCodes(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; i++)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

static bool relationTrue(int32_t op, int32_t cmp) {
    switch (op) {
    case opEq: return cmp == 0;
    case opGt: return cmp > 0;
    case opLt: return cmp < 0;
    case opNe: return cmp != 0;
    case opGe: return cmp >= 0;
    case opLe: return cmp <= 0;
    default: return false;
    }
}

// The literals are read before their trees are discarded. True is -1, with all bits set, as in the
// other folds here.
static SyntaxNode *compareLiterals(int32_t op, SyntaxNode *l, SyntaxNode *r) {
    int32_t cmp = compareCodes(literalCodes(literalOf(l)), literalCodes(literalOf(r)));
    astDiscardTree(l);
    astDiscardTree(r);
    return astMakeIntConst(relationTrue(op, cmp) ? -1 : 0, btInteger, nullptr);
}

// ---- constant folding ----

static bool floatRelation(int32_t op, double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return op == opEq || op == opLt || op == opLe;
    switch (op) {
    case opEq: return a == b;
    case opNe: return a != b;
    case opGt: return a > b;
    case opLt: return a < b;
    case opGe: return a >= b;
    case opLe: return a <= b;
    default: return false;
    }
}

// The result is written into l. Relations and the short-circuit operators store an integer -1 or 0
// in the payload, the others a double, so the caller must set the matching type afterwards.
static void foldFloat(int32_t op, SyntaxNode *l, const SyntaxNode *r, uint32_t dtype) {
    double a = astConstGetDouble(l), b = astConstGetDouble(r);
    if (isRelationalOp(op)) {
        l->payload[0] = floatRelation(op, a, b) ? -1 : 0;
        return;
    }
    double v = a;
    switch (op) {
    case opAdd: v = a + b; break;
    case opSub: v = a - b; break;
    case opMul: v = a * b; break;
    case opDiv: v = a / b; break;
    case opPow: v = std::pow(a, b); break;
    case opAtan2: v = std::atan2(a, b); break;
    case opAndAlso:
        l->payload[0] = a == 0.0 ? 0 : b != 0.0 ? -1 : 0;
        return;
    case opOrElse:
        l->payload[0] = a != 0.0 ? -1 : b != 0.0 ? -1 : 0;
        return;
    default: break;
    }
    // A single result holds the value rounded to single precision; beyond
    // the single range it becomes an infinity, as the FPU's store does.
    if (typeLow(dtype) == btSingle && std::isfinite(v))
        v = std::fabs(v) < 3.4028235677973366e38 ? double(float(v)) : std::copysign(INFINITY, v);
    astConstSetDouble(l, v);
}

// Any nonzero operand counts as true and the result is -1 or 0; for opImp, a false left side gives
// -1 whatever the right side is. An operator without a case returns the left value with changed
// set to false.
static int64_t foldBoolean(int32_t op, int64_t a, int64_t b, bool *changed) {
    bool x = a != 0, y = b != 0;
    *changed = true;
    switch (op) {
    case opAnd:
    case opAndAlso: return x && y ? -1 : 0;
    case opOr:
    case opOrElse: return x || y ? -1 : 0;
    case opXor:
    case opNe: return x != y ? -1 : 0;
    case opEqv:
    case opEq: return x == y ? -1 : 0;
    case opImp: return !x || y ? -1 : 0;
    default: *changed = false; return a;
    }
}

// Sums, differences and products are computed unsigned, because signed overflow is undefined in
// C++: the largest int64_t plus 1 wraps to the smallest. The result is a full 64-bit value, which
// foldConstants then passes to exprRetypeFoldedInteger for the target type.
static int64_t foldInteger(int32_t op, int64_t a, int64_t b, bool isSigned, int32_t size) {
    uint64_t ua = uint64_t(a), ub = uint64_t(b);
    switch (op) {
    case opAdd: return int64_t(ua + ub);
    case opSub: return int64_t(ua - ub);
    case opMul: return int64_t(ua * ub);
    // Masking with 63 keeps the C++ shift defined. Counts too large for the operand's own width
    // were already reduced in makeBinOp.
    case opShl: return int64_t(ua << (ub & 63));
    case opShr: return isSigned ? (a >> (ub & 63)) : int64_t(ua >> (ub & 63));
    case opAnd: return a & b;
    case opOr: return a | b;
    case opXor: return a ^ b;
    case opEqv: return ~(a ^ b);
    case opImp: return ~a | b;
    case opEq: return a == b ? -1 : 0;
    case opNe: return a != b ? -1 : 0;
    case opGt: return (isSigned ? a > b : ua > ub) ? -1 : 0;
    case opLt: return (isSigned ? a < b : ua < ub) ? -1 : 0;
    case opGe: return (isSigned ? a >= b : ua >= ub) ? -1 : 0;
    case opLe: return (isSigned ? a <= b : ua <= ub) ? -1 : 0;
    case opAndAlso: return a != 0 && b != 0 ? -1 : 0;
    case opOrElse: return a != 0 || b != 0 ? -1 : 0;
    case opIntDiv:
    case opMod:
        // The host would trap on this division, so the error is reported and folding goes on with
        // 0.
        if (b == 0) {
            diagError(100, false, nullptr);
            return 0;
        }
        // The smallest value divided by -1 wraps to itself, as the backends
        // divide at run time; the remainder is 0.
        if (isSigned && b == -1) {
            // size serves only this warning: a type of 4 bytes or less overflows at INT32_MIN
            // already, although the 64-bit computation here does not. A nonzero astFoldDepth
            // suppresses the warning.
            if ((a == INT64_MIN || (size <= 4 && a == INT32_MIN)) && astState.astFoldDepth == 0)
                diagWarning(25, nullptr, 0, nullptr);
            return op == opIntDiv ? int64_t(0 - ua) : 0;
        }
        if (op == opIntDiv) return isSigned ? a / b : int64_t(ua / ub);
        return isSigned ? a % b : int64_t(ua % ub);
    default: return a;
    }
}

// Folds two constants into the left node, which is returned.
static SyntaxNode *foldConstants(int32_t op, SyntaxNode *l, SyntaxNode *r, uint32_t dtype,
                                 SymbolRecord *subtype) {
    // Testing the left side is enough, because makeBinOp has brought both operands to a common
    // type by now; only a shift count may differ, and it is an integer.
    if (exprTypeClass(l->dtype) == typeClassFloat) {
        foldFloat(op, l, r, dtype);
        astReleaseNode(r);
        l->dtype = dtype;
        l->subtype = subtype;
        return l;
    }
    if (typeLow(l->dtype) == btBoolean || typeLow(r->dtype) == btBoolean) {
        bool changed;
        l->payload[0] = foldBoolean(op, l->payload[0], r->payload[0], &changed);
        astReleaseNode(r);
        l->dtype = dtype;
        l->subtype = subtype;
        return l;
    }
    // Signedness comes from the operand type, not from the result type. Two ulongint values
    // compare as unsigned even though the comparison itself yields a signed integer.
    const TypeTableRow *row = exprTypeRow(l->dtype);
    bool isSigned = row->isSigned != zqFalse;
    l->payload[0] = foldInteger(op, l->payload[0], r->payload[0], isSigned, row->size);
    astReleaseNode(r);
    return exprRetypeFoldedInteger(l, isSigned, dtype, subtype);
}

// ---- operands of special kinds ----

// An operand of "&" that is not a string yet becomes one.
static SyntaxNode *toConcatOperand(SyntaxNode *x, bool wide) {
    uint32_t low = typeLow(x->dtype);
    if (low == btZstring || low == btWstring || low == btString || low == btFixString) return x;
    SyntaxNode *s = wide ? rtlBuildToWstring(x) : rtlBuildToString(x, zqFalse);
    // After the error an empty literal takes the operand's place, so that the rest of the
    // expression can still be built and checked.
    if (s == nullptr) {
        diagError(20, false, nullptr);
        return astMakeZstrLiteral("");
    }
    return s;
}

// Pointer arithmetic scaled by the pointee size; p is the pointer operand.
static SyntaxNode *scaledPointerOp(int32_t op, SyntaxNode *p, SyntaxNode *n, bool pointerOnLeft) {
    // p is the pointer whichever side it was written on; pointerOnLeft keeps the original order,
    // which matters for subtraction.
    int32_t nRow = exprTypeRowIndex(n->dtype);
    // An any ptr moves in single bytes. An any ptr ptr points at pointers, so it takes the
    // ordinary pointee size; a pointee without a positive size is refused.
    int64_t size = typeBase(p->dtype) == btAny && typePtrDepth(p->dtype) == 1
                       ? 1
                       : symtabPointeeSize(p->dtype, p->subtype);
    if (exprTypeClass(n->dtype) != typeClassInteger || nRow == btZstring || nRow == btWstring || size <= 0)
        return exprDiscardBoth(p, n);
    if (exprIsPointer(n->dtype)) {
        // Two pointers can only be subtracted, and only when they have the same type. The byte
        // distance is divided by the pointee size: addresses 1000 and 1024 with 8-byte elements
        // are 3 apart.
        if (op != opSub || typeLow(p->dtype) != typeLow(n->dtype) || p->subtype != n->subtype)
            return exprDiscardBoth(p, n);
        SyntaxNode *a = exprConvertTo(btInteger, nullptr, pointerOnLeft ? p : n);
        SyntaxNode *b = exprConvertTo(btInteger, nullptr, pointerOnLeft ? n : p);
        if (a == nullptr || b == nullptr) return exprDiscardBoth(a, b);
        SyntaxNode *diff = astMakeBinOp(opSub, a, b, nullptr, bopResultReg);
        if (diff == nullptr) return nullptr;
        return astMakeBinOp(opIntDiv, diff, astMakeIntConst(size, btInteger, nullptr), nullptr,
                            bopResultReg);
    }
    if (typeLow(n->dtype) != btInteger) {
        n = exprConvertTo(btInteger, nullptr, n);
        if (n == nullptr) return exprDiscardBoth(p, nullptr);
    }
    // An integer plus a pointer is fine, but an integer minus a pointer has no meaning and is
    // refused.
    if ((op != opAdd && op != opSub) || (op == opSub && !pointerOnLeft)) return exprDiscardBoth(p, n);
    SyntaxNode *scaled =
        astMakeBinOp(opMul, n, astMakeIntConst(size, btInteger, nullptr), nullptr, bopResultReg);
    if (scaled == nullptr) return exprDiscardBoth(p, nullptr);
    // The options carry no scaling flag, so this call takes the raw-address path and does not
    // scale again: p + 3 with 8-byte elements ends as p + 24.
    return astMakeBinOp(op, p, scaled, nullptr, bopResultReg);
}

// Arithmetic on a pointer without scaling (raw addresses).
static bool allowedOnPointer(int32_t op, const SyntaxNode *other) {
    // Addition and subtraction need a plain integer on the other side. Comparisons, AndAlso and
    // OrElse accept a second pointer as well.
    int32_t row = exprTypeRowIndex(other->dtype);
    if (exprTypeClass(other->dtype) != typeClassInteger || row == btZstring || row == btWstring)
        return false;
    if (op == opAdd || op == opSub) return !exprIsPointer(other->dtype);
    return op == opAndAlso || op == opOrElse || isRelationalOp(op);
}

// Structure operands: conversions tried in order, the first operation that
// builds wins. Each try converts a copy of one operand (the other one's type
// or none); the other operand is lent to the try as it is, not copied, so a
// chain whose links each meet a structure (1 + t + t + ... with a cast on
// t) costs no copy of the chain built so far. A conversion of an operand
// that is no structure to a structure type is refused before anything is
// copied, as the conversion would refuse it.
static SyntaxNode *udtRetries(int32_t op, SyntaxNode *l, SyntaxNode *r, SymbolRecord *label,
                              int32_t options) {
    bool leftUdt = exprTypeRowIndex(l->dtype) == btStruct;
    for (int32_t attempt = 0; attempt < 3; attempt++) {
        // the left-structure order converts r to l's type, then l to r's,
        // then l with no target type (the caller's options: a structure
        // right operand gets its own tries); the right-structure order the
        // mirror image, every try without further tries
        bool convertLeft = leftUdt ? attempt != 0 : attempt == 0;
        SyntaxNode *&from = convertLeft ? l : r;
        SyntaxNode *&kept = convertLeft ? r : l;
        uint32_t to = attempt == 2 ? uint32_t(btAny) : kept->dtype;
        SymbolRecord *toSub = attempt == 2 ? nullptr : kept->subtype;
        int32_t tryOptions = leftUdt && attempt == 2 ? options : options | bopNoUdtRetry;
        // For 1 + t, with t a structure, the first try would turn 1 into t's type and is skipped
        // here. The second converts a copy of t to the type of 1 and builds an ordinary integer
        // addition if t has such a cast.
        if (exprTypeRowIndex(to) == btStruct && typeLow(from->dtype) != btStruct) continue;
        SyntaxNode *converted = exprConvertTo(to, toSub, astCopyTree(from));
        if (converted == nullptr) continue;
        // A try may retype the lent root node in place, for instance a zstring dereference that
        // becomes a byte. This saved record undoes that before the next try.
        SyntaxNode keptRecord = *kept;
        int32_t loan = astLendTree(kept);
        SyntaxNode *other = loan >= 0 ? kept : astCopyTree(kept);
        SyntaxNode *result = astMakeBinOp(op, convertLeft ? converted : other,
                                          convertLeft ? other : converted, label, tryOptions);
        astEndLoan(loan, result != nullptr ? zqTrue : zqFalse);
        if (result != nullptr) {
            // The result holds a converted copy of from, so the original goes. kept is part of the
            // result when it was lent, and is discarded only when a copy was used in its place.
            astDiscardTree(from);
            if (loan < 0) astDiscardTree(kept);
            return result;
        }
        if (loan >= 0) *kept = keptRecord;
    }
    return exprDiscardBoth(l, r);
}

// Values that can only be true or false. Mixing one of these with a boolean raises no warning in
// makeBinOp.
static bool isBooleanLike(const SyntaxNode *x) {
    return typeLow(x->dtype) == btBoolean || astConstIsBoolValue(x) || isRelationalBop(x);
}

static bool isAccess(const SyntaxNode *x) {
    return x->kind == nkVar || x->kind == nkIdx || x->kind == nkField || x->kind == nkDeref;
}

// The type a float operand of an integer operator takes, by the other side.
static uint32_t integerTypeBeside(uint32_t other) {
    // A float beside a uinteger or ulongint becomes that unsigned type. Beside a longint it
    // becomes a longint only on a CPU that is not 64-bit; in the remaining cases it becomes an
    // integer.
    if (other == btUinteger || other == btUlongint) return other;
    if (other == btLongint && !coreCpuIs64()) return btLongint;
    return btInteger;
}

// An operand whose signed type became unsigned is suspicious.
static bool signednessSuspicious(const SyntaxNode *x, uint32_t before) {
    // before is the type ahead of promotion and conversion. A constant is suspicious only when
    // negative: -1 turned unsigned becomes a huge number, while 5 stays 5. For other operands the
    // warning has to be switched on.
    if (exprTypeRow(before)->isSigned == zqFalse || exprTypeRow(x->dtype)->isSigned != zqFalse) return false;
    if (isConst(x)) return x->payload[0] < 0;
    return (coreOptionGet(optWarnFlags) & wfSignedness) != 0;
}

// ---- the constructor ----

static SyntaxNode *makeBinOp(int32_t op, SyntaxNode *l, SyntaxNode *r, SymbolRecord *label,
                             int32_t options);

// A comparison that jumps to a label and folds to a constant becomes the jump
// itself when it holds, and nothing when it does not.
SyntaxNode *astMakeBinOp(int32_t op, SyntaxNode *l, SyntaxNode *r, SymbolRecord *label,
                         int32_t options) {
    SyntaxNode *node = makeBinOp(op, l, r, label, options);
    // The relational test also keeps out AndAlso and OrElse, for which label holds a scope number
    // and must not become a jump target.
    if (label == nullptr || !isRelationalOp(op) || node == nullptr || node->kind != nkConst)
        return node;
    bool holds = !astConstEqualsZero(node);
    astReleaseNode(node);
    return holds ? astMakeBranch(opJmp, label, nullptr) : astMakeNop();
}

static SyntaxNode *makeBinOp(int32_t op, SyntaxNode *l, SyntaxNode *r, SymbolRecord *label,
                             int32_t options) {
    if (l == nullptr || r == nullptr) return exprDiscardBoth(l, r);
    // With this option astEmitBinOp puts the result into a fresh register instead of overwriting
    // the left operand's.
    if (coreOptionGet(optBackend) == beGcc) options |= bopResultReg;

    zqbool failed = zqFalse;
    SymbolRecord *overload = astFindGlobalBinaryOverload(op, l, r, &failed);
    if (overload != nullptr) return astCallProcWith(overload, l, r, nullptr);
    if (failed != zqFalse) return exprDiscardBoth(l, r);

    if (op == opConcat) {
        // Read before l is converted: only a left operand that was a wstring from the start makes
        // the right one convert to wide. From here on the concatenation is handled as an addition
        // of strings.
        bool wide = typeLow(l->dtype) == btWstring;
        l = toConcatOperand(l, false);
        r = toConcatOperand(r, wide);
        if (l == nullptr || r == nullptr) return exprDiscardBoth(l, r);
        op = opAdd;
    } else if (op == opIs) {
        return rtlBuildIsTypeOf(l, r);
    }

    if (exprTypeRowIndex(l->dtype) == btStruct || exprTypeRowIndex(r->dtype) == btStruct) {
        // udtRetries sets this flag on its tries, which stops two structures from converting each
        // other back and forth without end.
        if ((options & bopNoUdtRetry) != 0) return exprDiscardBoth(l, r);
        return udtRetries(op, l, r, label, options);
    }

    if (exprIsPointer(l->dtype)) {
        // Scaling is done only when the caller asks for it. Without the flag, pointer arithmetic
        // works on raw addresses, and scaledPointerOp relies on that for its own final step.
        if ((options & bopScalePointerLeft) != 0) return scaledPointerOp(op, l, r, true);
        if (!allowedOnPointer(op, r)) return exprDiscardBoth(l, r);
    } else if (exprIsPointer(r->dtype)) {
        if ((options & bopScalePointerRight) != 0) return scaledPointerOp(op, r, l, false);
        if (!allowedOnPointer(op, l)) return exprDiscardBoth(l, r);
    }

    // exprConvertTo uses up its operand even when it fails, so only the other side is left to
    // discard. The same pattern recurs through the rest of this function.
    if (exprTypeRowIndex(l->dtype) == btEnum && (l = exprConvertTo(btInteger, nullptr, l)) == nullptr)
        return exprDiscardBoth(nullptr, r);
    if (exprTypeRowIndex(r->dtype) == btEnum && (r = exprConvertTo(btInteger, nullptr, r)) == nullptr)
        return exprDiscardBoth(l, nullptr);

    uint32_t ldt = l->dtype, rdt = r->dtype;
    int32_t lclass = exprTypeClass(ldt), rclass = exprTypeClass(rdt);
    bool stringOp = false;
    // Two zstrings count as strings here, so that they are joined or compared as text. Otherwise
    // they would fall into the later branch that reads a zstring as a single character.
    if (exprTypeRowIndex(ldt) == btZstring && exprTypeRowIndex(rdt) == btZstring) lclass = rclass = typeClassString;

    // A string comparison goes through the runtime, whose result then meets 0
    // as integers; false when the runtime refused the call.
    auto compareAgainstZero = [&](SyntaxNode *result) {
        // The runtime call has taken both operands, so l and r can be replaced: a < b becomes
        // compare(a, b) < 0 and runs on as an integer comparison. On failure r is already the new
        // constant, which the caller discards.
        l = result;
        r = astMakeIntConst(0, btInteger, nullptr);
        if (l == nullptr) return false;
        ldt = l->dtype;
        rdt = r->dtype;
        lclass = rclass = typeClassInteger;
        stringOp = true;
        return true;
    };

    if (exprTypeRowIndex(ldt) == btWstring || exprTypeRowIndex(rdt) == btWstring) {
        bool lWide = exprTypeRowIndex(ldt) == btWstring;
        bool wideOp;
        // Beside another kind of string, a wide string is text. Beside a number it is one
        // character code, handled in the else part below.
        if (typeLow(ldt) == typeLow(rdt)) wideOp = true;
        else if (lWide) wideOp = exprTypeClass(rdt) == typeClassString || exprTypeRowIndex(rdt) == btZstring;
        else wideOp = exprTypeClass(ldt) == typeClassString || exprTypeRowIndex(ldt) == btZstring;
        if (wideOp) {
            bool literals = (exprTypeRowIndex(ldt) == btZstring || exprTypeRowIndex(ldt) == btWstring) &&
                            literalOf(l) != nullptr &&
                            (typeLow(rdt) == btZstring || typeLow(rdt) == btWstring) &&
                            literalOf(r) != nullptr;
            if (op == opAdd) {
                // Literals of different widths are joined at compile time only where a wide
                // character is a single byte; otherwise the runtime does the mixed concatenation.
                if (literals && (typeLow(ldt) == typeLow(rdt) || core.wcharIsByte != zqFalse))
                    return joinLiterals(l, r, true);
                if (typeLow(ldt) != typeLow(rdt)) return rtlBuildWstrConcat(l, ldt, r, rdt);
                ldt = rdt = btWstring;
                lclass = rclass = typeClassInteger;
                stringOp = true;
            } else if (isRelationalOp(op)) {
                if (literals) return compareLiterals(op, l, r);
                if (!compareAgainstZero(rtlBuildWstrCompare(l, r)))
                    return exprDiscardBoth(nullptr, r);
            } else {
                return exprDiscardBoth(l, r);
            }
        } else {
            SyntaxNode *&wide = lWide ? l : r;
            SyntaxNode *ptr = wide->kind == nkDeref ? wide->l : nullptr;
            // A dereferenced temporary with this status holds a complete string, so it must not be
            // read as a single character.
            bool holdsWholeString = ptr != nullptr && ptr->kind == nkVar && ptr->sym != nullptr &&
                                    (ptr->sym->attrs & saTemp) != 0 &&
                                    (ptr->sym->status & ssEmitted) != 0;
            if (wide->kind != nkDeref || holdsWholeString) return exprDiscardBoth(l, r);
            // The node now reads one character code, so the cached types and classes have to be
            // read again for the numeric rules below.
            wide->dtype = uint32_t(core.activeTarget.wcharType);
            ldt = l->dtype;
            rdt = r->dtype;
            lclass = exprTypeClass(ldt);
            rclass = exprTypeClass(rdt);
        }
    } else if (lclass == typeClassString || rclass == typeClassString) {
        if (lclass != rclass) {
            uint32_t other = lclass == typeClassString ? rdt : ldt;
            if (exprTypeRowIndex(other) != btZstring) return exprDiscardBoth(l, r);
        }
        bool literals = exprTypeRowIndex(ldt) == btZstring && exprTypeRowIndex(rdt) == btZstring &&
                        literalOf(l) != nullptr && literalOf(r) != nullptr;
        if (op == opAdd) {
            if (literals) return joinLiterals(l, r, false);
            // Both sides are treated as btString although the nodes keep their own types. stringOp
            // protects these values from the promotion and the refresh further down.
            ldt = rdt = btString;
            lclass = rclass = typeClassString;
            stringOp = true;
        } else if (isRelationalOp(op)) {
            if (literals) return compareLiterals(op, l, r);
            if (!compareAgainstZero(rtlBuildStrCompare(l, ldt, r, rdt)))
                return exprDiscardBoth(nullptr, r);
        } else {
            return exprDiscardBoth(l, r);
        }
    } else if (exprTypeRowIndex(ldt) == btZstring || exprTypeRowIndex(rdt) == btZstring) {
        // A zstring beside a number is one character: with p a zstring ptr, *p + 1 adds 1 to the
        // first byte's code. Only a dereference can be read this way.
        SyntaxNode *ch = exprTypeRowIndex(ldt) == btZstring ? l : r;
        if (ch->kind != nkDeref) return exprDiscardBoth(l, r);
        ch->dtype = btUbyte;
        ldt = l->dtype;
        rdt = r->dtype;
        lclass = exprTypeClass(ldt);
        rclass = exprTypeClass(rdt);
    }

    bool boolOp = false;
    if (typeLow(ldt) == btBoolean || typeLow(rdt) == btBoolean) {
        // Booleans take the operators from opAnd to opImp, which must stay contiguous, and the
        // tests for equality and inequality. Other arithmetic and ordering are refused.
        bool accepted = (op >= opAnd && op <= opImp) || op == opEq || op == opNe;
        if (!accepted) return exprDiscardBoth(l, r);
        boolOp = typeLow(ldt) == btBoolean && typeLow(rdt) == btBoolean;
        // A boolean constant raises no warning, and neither does a boolean beside something that
        // is itself only true or false.
        bool lSuspicious = typeLow(ldt) == btBoolean && !astConstIsBoolValue(l) && !isBooleanLike(r);
        bool rSuspicious = typeLow(rdt) == btBoolean && !astConstIsBoolValue(r) && !isBooleanLike(l);
        if (lSuspicious || rSuspicious) diagWarning(38, nullptr, 0, nullptr);
    }

    // Promotion and conversion replace the types, so the originals are kept for the signedness
    // warning.
    uint32_t lBefore = ldt, rBefore = rdt;

    if (!stringOp && !boolOp && coreOptionGet(optDialect) != dlQb) {
        if (lclass == typeClassInteger && (l = exprPromoteInteger(l)) == nullptr)
            return exprDiscardBoth(nullptr, r);
        if (rclass == typeClassInteger && (r = exprPromoteInteger(r)) == nullptr)
            return exprDiscardBoth(l, nullptr);
        ldt = l->dtype;
        rdt = r->dtype;
    }

    switch (op) {
    // This division works on floats, so 7 / 2 gives 3.5; an operand that is already a float keeps
    // its precision. The integer and bitwise operators below go the other way and turn floats into
    // integers.
    case opDiv:
        if (exprTypeClass(l->dtype) != typeClassFloat && (l = exprConvertTo(btDouble, nullptr, l)) == nullptr)
            return exprDiscardBoth(nullptr, r);
        if (exprTypeClass(r->dtype) != typeClassFloat && (r = exprConvertTo(btDouble, nullptr, r)) == nullptr)
            return exprDiscardBoth(l, nullptr);
        break;
    case opIntDiv:
    case opMod:
    case opAnd:
    case opOr:
    case opXor:
    case opEqv:
    case opImp:
    case opShl:
    case opShr:
        if (exprTypeClass(l->dtype) == typeClassFloat &&
            (l = exprConvertTo(integerTypeBeside(r->dtype), nullptr, l)) == nullptr)
            return exprDiscardBoth(nullptr, r);
        if (exprTypeClass(r->dtype) == typeClassFloat &&
            (r = exprConvertTo(integerTypeBeside(l->dtype), nullptr, r)) == nullptr)
            return exprDiscardBoth(l, nullptr);
        break;
    case opPow:
    case opAtan2:
        if (exprTypeClass(l->dtype) != typeClassFloat && (l = exprConvertTo(btDouble, nullptr, l)) == nullptr)
            return exprDiscardBoth(nullptr, r);
        if (exprTypeClass(r->dtype) != typeClassFloat && (r = exprConvertTo(btDouble, nullptr, r)) == nullptr)
            return exprDiscardBoth(l, nullptr);
        break;
    default: break;
    }
    // A string operation has its types set by hand in the branches above; reading them back from
    // the nodes would lose the btString chosen for a concatenation.
    if (!stringOp) {
        ldt = l->dtype;
        rdt = r->dtype;
    }

    uint32_t dtype = ldt;
    SymbolRecord *subtype = l->subtype;
    if (ldt != rdt || l->subtype != r->subtype) {
        // The sum of a pointer and an integer keeps the pointer's type, and neither operand is
        // converted to the other's.
        if ((exprIsPointer(ldt) || exprIsPointer(rdt)) && (op == opAdd || op == opSub)) {
            dtype = exprIsPointer(ldt) ? ldt : rdt;
            subtype = exprIsPointer(ldt) ? l->subtype : r->subtype;
        } else if (!stringOp || op != opAdd) {
            // A string comparison goes on as the comparison of the runtime's
            // result with 0, whose types may differ like any others.
            symtabBinaryResultType(ldt, l->subtype, rdt, r->subtype, &dtype, &subtype);
            if (typeLow(ldt) != typeLow(dtype) || l->subtype != subtype) {
                if ((l = exprConvertTo(dtype, subtype, l)) == nullptr) return exprDiscardBoth(nullptr, r);
            }
            // A shift count does not take part in the common type: it says how far to shift and
            // must not widen or retype the value.
            if (op != opShl && op != opShr &&
                (typeLow(rdt) != typeLow(dtype) || r->subtype != subtype)) {
                if ((r = exprConvertTo(dtype, subtype, r)) == nullptr) return exprDiscardBoth(l, nullptr);
            }
        }
    }

    if (op == opIntDiv || op == opMod || op == opShr || isRelationalOp(op)) {
        bool suspicious = signednessSuspicious(l, lBefore);
        // The sign of a shift count says nothing about the shifted value, so opShr looks at the
        // left side only.
        if (!suspicious && op != opShr) suspicious = signednessSuspicious(r, rBefore);
        if (suspicious) diagWarning(35, nullptr, 0, nullptr);
    }

    // Up to here dtype was the common operand type; for these operators it becomes the type of the
    // truth value. The operands keep their own type, which the folding still needs for signed or
    // unsigned comparison.
    if (op == opAndAlso || op == opOrElse || isRelationalOp(op)) {
        if (typeLow(dtype) != btBoolean) dtype = btInteger;
        subtype = nullptr;
    }

    if (op == opShl || op == opShr) {
        int32_t width = bitWidth(l->dtype);
        // The unsigned comparison catches negative counts as well. For a 32-bit value a count of
        // 40 becomes 40 And 31 = 8, and -1 becomes 31.
        if (isConst(r) && uint64_t(r->payload[0]) >= uint64_t(width)) {
            diagWarning(33, nullptr, 0, nullptr);
            r = astMakeBinOp(opAnd, r, astMakeIntConst(width - 1, r->dtype, r->subtype), nullptr,
                             bopResultReg);
            if (r == nullptr) return exprDiscardBoth(l, nullptr);
        }
        if (typeLow(r->dtype) != btInteger && typeLow(r->dtype) != btUinteger &&
            (r = exprConvertTo(btInteger, nullptr, r)) == nullptr)
            return exprDiscardBoth(l, nullptr);
    }

    // Folding has to wait until this point, since it relies on the common type and on a shift
    // count that is already in range.
    if (isConst(l) && isConst(r)) return foldConstants(op, l, r, dtype, subtype);

    // With a constant on the right, the rewrites below need to look at one side only. An ordering
    // is mirrored, not negated: 5 < x becomes x > 5.
    if (isConst(l)) {
        switch (op) {
        case opAdd:
        case opMul:
        case opAnd:
        case opOr:
        case opXor:
        case opEqv:
        case opEq:
        case opNe: std::swap(l, r); break;
        case opGe: std::swap(l, r); op = opLe; break;
        case opGt: std::swap(l, r); op = opLt; break;
        case opLe: std::swap(l, r); op = opGe; break;
        case opLt: std::swap(l, r); op = opGt; break;
        // Subtraction cannot simply swap its sides: 5 - x becomes -x + 5. A null negation has used
        // up x already, so only the constant is discarded.
        case opSub: {
            astState.astFoldDepth++;
            SyntaxNode *neg = astMakeUnaryOp(opNeg, r);
            astState.astFoldDepth--;
            if (neg == nullptr) return exprDiscardBoth(l, nullptr);
            r = l;
            l = neg;
            op = opAdd;
            break;
        }
        default: break;
        }
    }

    if (isConst(r)) {
        bool bothInteger = exprTypeClass(l->dtype) == typeClassInteger && exprTypeClass(r->dtype) == typeClassInteger;
        if (op == opNe && bothInteger && astConstEqualsZero(r) && isRelationalBop(l)) {
            astReleaseNode(r);
            return l;
        }
        if (op == opEq && bothInteger && astConstEqualsZero(r) && isRelationalBop(l)) {
            astReleaseNode(r);
            l->payload[owOp] = astNegateRelOp(int32_t(l->payload[owOp]));
            return l;
        }
        if (op == opAdd || op == opSub) {
            // Negating through uint64_t stays defined for the smallest value. The number is used
            // only when r turns out to be an integer.
            int64_t delta = op == opAdd ? r->payload[0] : int64_t(0 - uint64_t(r->payload[0]));
            if (exprTypeClass(r->dtype) == typeClassInteger) {
                // A constant displacement goes straight into the address: an offset of 8 plus 4
                // becomes 12, with no addition left to emit.
                if (l->kind == nkOffset) {
                    l->payload[0] += delta;
                    astReleaseNode(r);
                    return l;
                }
                if (l->kind == nkAddrOf && astPushOffsetIntoLvalue(l->l, delta)) {
                    astReleaseNode(r);
                    return l;
                }
            }
            // x - 5 becomes x + -5, so a subtraction of a constant is not left over as a separate
            // form. negateConst keeps the constant's type, so the common type still holds.
            if (op == opSub) {
                r = negateConst(r);
                if (r == nullptr) return exprDiscardBoth(l, nullptr);
                op = opAdd;
            }
        } else if ((op == opIntDiv || op == opMod) && astConstEqualsZero(r)) {
            // Only the divisor is constant here; a pair of constants is reported by foldInteger.
            // The node is built all the same.
            diagError(100, false, nullptr);
        } else if (op == opPow && exprTypeClass(r->dtype) == typeClassFloat && astConstGetDouble(r) == 2.0) {
            // The opPow case above may have wrapped an integer variable in a conversion to double.
            // Taking it off shows whether a plain access lies beneath.
            if (l->kind == nkConv && l->l != nullptr && isAccess(l->l)) l = astDropAllConv(l);
            // a ^ 2 becomes a * a. The tree is copied and so evaluated twice, which is why an
            // operand containing a call stays with the runtime power.
            if (isAccess(l) && !astTreeHasCall(l)) {
                // The power is a double: a single is widened before it is
                // squared, so no backend rounds the product to single.
                if (typeLow(l->dtype) != btDouble &&
                    (l = exprConvertTo(btDouble, nullptr, l)) == nullptr)
                    return exprDiscardBoth(nullptr, r);
                astReleaseNode(r);
                r = astCopyTree(l);
                op = opMul;
            }
        }
    }

    // 32-bit code divides 64-bit integers through the compiler-support
    // routines; 64-bit code has the instruction (in the qb dialect, whose
    // operands are not promoted, the result type can still be longint).
    if ((op == opIntDiv || op == opMod) && !coreCpuIs64() &&
        (typeLow(dtype) == btLongint || typeLow(dtype) == btUlongint)) {
        if (op == opIntDiv) return rtlBuildLongDiv(dtype, l, l->dtype, r, r->dtype);
        return rtlBuildLongMod(dtype, l, l->dtype, r, r->dtype);
    }
    if (op == opPow) return rtlBuildPow(l, r);
    if (op == opAtan2 && (irBackendCaps & capPartialMathOps) != 0) {
        SyntaxNode *call = rtlBuildMathIntrinsic2(op, l, r);
        if (call != nullptr) return call;
    }
    if (op == opAndAlso || op == opOrElse) {
        // For the short-circuit operators the label parameter carries no symbol but a scope
        // number, meant for astMakeIif.
        int32_t scope = int32_t(reinterpret_cast<intptr_t>(label));
        bool leftFloat = exprTypeClass(l->dtype) == typeClassFloat;
        SyntaxNode *zeroL = leftFloat ? astMakeFloatConst(0.0, btSingle) : astMakeIntConst(0, dtype, nullptr);
        bool rightFloat = exprTypeClass(r->dtype) == typeClassFloat;
        SyntaxNode *zeroR = rightFloat ? astMakeFloatConst(0.0, btSingle) : astMakeIntConst(0, dtype, nullptr);
        // a AndAlso b becomes iif(a <> 0, b <> 0, 0) and a OrElse b becomes iif(a = 0, b <> 0,
        // -1), so b is evaluated only when a has not settled the result.
        SyntaxNode *cond = astMakeBinOp(op == opAndAlso ? opNe : opEq, l, zeroL, nullptr, bopResultReg);
        SyntaxNode *value = astMakeBinOp(opNe, r, zeroR, nullptr, bopResultReg);
        SyntaxNode *other = astMakeIntConst(op == opAndAlso ? 0 : -1, dtype, nullptr);
        if (cond == nullptr || value == nullptr) {
            astDiscardTree(other);
            return exprDiscardBoth(cond, value);
        }
        return astMakeIif(cond, value, scope, other, 0);
    }

    return newBop(op, dtype, subtype, l, r, label, options);
}

// ---- self-operators ----

SyntaxNode *astMakeSelfBinOp(int32_t selfOp, SyntaxNode *l, SyntaxNode *r, SymbolRecord *label,
                             int32_t options) {
    if (l == nullptr || r == nullptr) return exprDiscardBoth(l, r);
    zqbool failed = zqFalse;
    SymbolRecord *proc = astFindSelfOpOverload(selfOp, l, r, &failed);
    if (proc != nullptr) return astCallProcWith(proc, l, r, nullptr);
    if (failed != zqFalse) return exprDiscardBoth(l, r);

    SyntaxNode *sideEffect = nullptr;
    // The target is both read and written. If it contains a call, as in arr(f()) += 1, copying it
    // would run f twice, so the call's outcome goes to a temporary first and l is replaced by a
    // tree that uses it.
    if (astTreeHasCall(l)) sideEffect = astSpillToTemp(&l);
    int32_t plain = astOperatorTable[selfOp].paired;
    // The copy is read, while l itself stays behind as the target of the store. r is used up by
    // this call even when it fails, so the cleanup below leaves it alone.
    SyntaxNode *value = astMakeBinOp(plain, astCopyTree(l), r, label, options | bopResultReg);
    if (value == nullptr) {
        astDiscardTree(sideEffect);
        astDiscardTree(l);
        return nullptr;
    }
    SyntaxNode *assign = astMakeAssign(l, value, 0);
    if (assign == nullptr) {
        astDiscardTree(sideEffect);
        return nullptr;
    }
    // The link puts the spilled side effects before the assignment that reads their temporary;
    // without a spill the first part is null.
    return astMakeLink(sideEffect, assign, 0);
}

// ---- emission ----

VirtualReg *astEmitBinOp(SyntaxNode *node) {
    if (node->l == nullptr || node->r == nullptr) return nullptr;
    astSetConvNarrowing(node->l, node->dtype, zqTrue);
    astSetConvNarrowing(node->r, node->dtype, zqTrue);
    // The left operand's code comes out before the right one's. With emission off, the trees are
    // still walked and released and the result is null.
    VirtualReg *vl = astEmitNodeToIr(node->l);
    VirtualReg *vr = astEmitNodeToIr(node->r);
    VirtualReg *result = nullptr;
    if (astState.emitFlag != zqFalse) {
        int32_t op = int32_t(node->payload[owOp]);
        SymbolRecord *label = astPayloadPtr<SymbolRecord>(node, owLabel);
        // With a label the operation ends in a jump and leaves no value, so the function returns
        // null.
        if (label != nullptr) {
            irActiveTable.slotBinaryOp(op, vl, vr, nullptr, label);
        } else if ((node->payload[owOptions] & bopResultReg) != 0) {
            result = irActiveTable.slotNewVregReg(typeLow(node->dtype), node->subtype);
            result->vectorWidth = node->vectorWidth;
            irActiveTable.slotBinaryOp(op, vl, vr, result, nullptr);
        } else {
            // Without bopResultReg the operation works in place: the left operand's register
            // receives the result and its old value is lost.
            if (vl != nullptr) vl->vectorWidth = node->vectorWidth;
            irActiveTable.slotBinaryOp(op, vl, vr, nullptr, nullptr);
            result = vl;
        }
    }
    astReleaseNode(node->l);
    astReleaseNode(node->r);
    node->l = node->r = nullptr;
    return result;
}
