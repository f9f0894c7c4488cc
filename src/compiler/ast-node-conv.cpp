// ast-node-conv: conversions (CONV nodes): value conversions and plain
// retypes, the validity check between pointers and integers, cast-operator
// overloads of structures, explicit string-to-number conversions, constant
// folding with the range warning, the helpers that skip or drop retypes, and
// the emission through slotConvert or slotSetVregType.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "rtl.h"
#include "symb-struct.h"
#include "symb.h"

static bool isIntConst(const SyntaxNode *node, int64_t value) {
    return node != nullptr && node->kind == nkConst && exprTypeClass(node->dtype) == typeClassInteger &&
           node->payload[0] == value;
}

static bool warnFlag(int32_t bit) {
    return (coreOptionGet(optWarnFlags) & bit) != 0;
}

// ---- retype helpers ----

SyntaxNode *astSkipRetype(SyntaxNode *node) {
    // The inner node is only lent: the retype still owns it, so the result is for looking at and
    // not for linking into another tree.
    if (node != nullptr && node->kind == nkConv && node->payload[cwConvert] == 0) return node->l;
    return node;
}

// A retype marked in cwPtrDiffer changed the constness or the pointed-to type, so it stays visible
// here, whereas astSkipRetype looks through it.
SyntaxNode *astSkipPlainRetype(SyntaxNode *node) {
    if (node != nullptr && node->kind == nkConv && node->payload[cwConvert] == 0 &&
        node->payload[cwPtrDiffer] == 0)
        return node->l;
    return node;
}

// Unlike astSkipPlainRetype this takes the wrapper apart: the node passed in may be gone
// afterwards, and the caller must go on with the result.
SyntaxNode *astDropPlainRetype(SyntaxNode *node) {
    SyntaxNode *inner = astSkipPlainRetype(node);
    if (inner == node) return node;
    // Detached first, so that the released wrapper no longer refers to the subtree that lives on.
    node->l = nullptr;
    astReleaseNode(node);
    return inner;
}

// Goes through value conversions too, so the result can differ from the node in type and value:
// under a conversion of 2.5 to an integer it finds the 2.5.
SyntaxNode *astSkipAllConv(SyntaxNode *node) {
    while (node != nullptr && node->kind == nkConv) node = node->l;
    return node;
}

// Frees each CONV on the way down and hands the innermost operand to the caller. The value
// conversions are lost with them, so this fits only where the caller does not need their effect.
SyntaxNode *astDropAllConv(SyntaxNode *node) {
    while (node != nullptr && node->kind == nkConv) {
        SyntaxNode *inner = node->l;
        node->l = nullptr;
        astReleaseNode(node);
        node = inner;
    }
    return node;
}

// ---- the validity check ----

int32_t astIntPtrConvDiag(uint32_t, uint32_t srcdt, const SyntaxNode *src, int32_t options) {
    // The result is 0 for an allowed conversion and otherwise the number of the diagnostic; the
    // option only selects which number.
    int32_t refused = (options & convPointerContext) != 0 ? 28 : 20;
    if (exprTypeClass(srcdt) != typeClassInteger) return refused;
    // The constant 0 passes at any width, as a null pointer. Other integers need the size of a
    // pointer: with 8-byte pointers a 4-byte variable is refused.
    if (isIntConst(src, 0)) return 0;
    if (exprTypeRow(srcdt)->size == core.ptrByteSize) return 0;
    return refused;
}

static bool pointsToStruct(uint32_t dtype) {
    return exprIsPointer(dtype) && typeBase(dtype) == btStruct;
}

// Only structures that have a base count here, and udt.baseField is read only after the symbol has
// proved to be a structure.
static bool pointsToDerived(uint32_t dtype, const SymbolRecord *subtype) {
    return pointsToStruct(dtype) && subtype != nullptr && subtype->symClass == scStruct &&
           subtype->udt.baseField != nullptr;
}

// The depth is asked in both directions, so a cast from derived to base and one from base to
// derived both count as related.
static bool unrelated(const SymbolRecord *a, const SymbolRecord *b) {
    return a != b && symtabBaseDepth(a, b) == 0 && symtabBaseDepth(b, a) == 0;
}

// Answers 0 or a diagnostic number and changes nothing, which lets astCanConvert ask the same
// question without building a node.
static int32_t checkConversion(uint32_t dtype, SymbolRecord *subtype, const SyntaxNode *expr,
                               int32_t options) {
    uint32_t srcdt = expr->dtype;
    int32_t refused = (options & convPointerContext) != 0 ? 28 : 20;
    if (exprIsPointer(dtype) && !exprIsPointer(srcdt)) return astIntPtrConvDiag(dtype, srcdt, expr, options);
    if (!exprIsPointer(dtype) && exprIsPointer(srcdt)) {
        // A pointer may become only an integer, and one of pointer size unless the pointer is the
        // constant 0; anything else would lose bits or reinterpret them.
        if (exprTypeClass(dtype) != typeClassInteger) return refused;
        if (isIntConst(expr, 0) || exprTypeRow(dtype)->size == core.ptrByteSize) return 0;
        return refused;
    }
    if (!exprIsPointer(dtype)) return 0;
    bool srcAny = typeBase(srcdt) == btAny;
    bool dstAny = typeBase(dtype) == btAny;
    // Structure pointers are compared only when a side has a base. An integer pointer turned into
    // a pointer to a derived structure gives 300 and the reverse gives 302; two unrelated
    // structures give 301 or 303. A pointer to ANY passes both ways.
    if (pointsToDerived(dtype, subtype)) {
        if (!pointsToStruct(srcdt) && !srcAny) return 300;
        if (pointsToStruct(srcdt) && unrelated(subtype, expr->subtype)) return 301;
    }
    if (pointsToDerived(srcdt, expr->subtype)) {
        if (!pointsToStruct(dtype) && !dstAny) return 302;
        if (pointsToStruct(dtype) && unrelated(subtype, expr->subtype)) return 303;
    }
    return 0;
}

// ---- constant conversion ----

// Rounds a double to single precision; beyond the single range it becomes
// an infinity, as the FPU's store does.
static double roundToSingle(double value) {
    if (std::isnan(value) || std::isinf(value)) return value;
    // The bound lies halfway between the largest single and 2^128. Doubles below it still round to
    // a finite single, while from the bound on rounding to even gives infinity.
    if (std::fabs(value) >= 3.4028235677973366e38) return value < 0 ? -INFINITY : INFINITY;
    return double(float(value));
}

// A double rounded to the nearest integer (halves to even, the FPU's
// default); out of range the FPU's "integer indefinite".
static int64_t roundToInt64(double value) {
    double r = std::nearbyint(value);
    // Written as a negated test so that a NaN, which fails every comparison, also ends as
    // INT64_MIN. The upper bound is exclusive because 2^63 does not fit.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return INT64_MIN;
    return int64_t(r);
}

// Odd indexes are signed and even ones unsigned, in 8, 16 and 32 bits. The value wraps and is then
// extended to 64 bits again: 200 at index 1 gives -56, and 300 at index 2 gives 44. Readers of
// payload[0] rely on that extension.
static int64_t cutToWidth(int64_t value, int32_t sizedIndex) {
    switch (sizedIndex) {
    case 1: return int8_t(value);
    case 2: return uint8_t(value);
    case 3: return int16_t(value);
    case 4: return uint16_t(value);
    case 5: return int32_t(value);
    case 6: return uint32_t(value);
    default: return value;
    }
}

// Converts the CONST node's value in place to the target type.
static void convertConstValue(SyntaxNode *node, uint32_t dtype) {
    // The index selects the stored form: 0 is boolean, 1 to 8 are the integers up to 64 bits, 9 is
    // single and 10 double. node->dtype must still be the source type here, so the caller changes
    // it only afterwards.
    int32_t index = exprTypeRow(dtype)->sizedIndex;
    bool fromFloat = exprTypeClass(node->dtype) == typeClassFloat;
    if (fromFloat) {
        double value = astConstGetDouble(node);
        if (index == 0) {
            // True is stored as -1, not 1; a NaN differs from 0.0 and so becomes true.
            node->payload[0] = value != 0.0 ? -1 : 0;
        } else if (index >= 1 && index <= 7) {
            node->payload[0] = cutToWidth(roundToInt64(value), index);
        } else if (index == 8) {
            // Values from 2^63 up do not fit the signed rounding, so large ones are halved,
            // converted and shifted back. Doubles of 1e16 and more are all even, so halving loses
            // nothing: 1.5e19 goes through 7.5e18. From 2^64 on the shift drops the only bit and
            // leaves 0.
            if (value >= 1e16) {
                double half = std::nearbyint(value / 2);
                uint64_t u = half < 18446744073709551616.0 / 2 ? uint64_t(half) : 0x8000000000000000u;
                node->payload[0] = int64_t(u << 1);
            } else {
                // Negative values come this way as well: -1.0 is stored as the word -1, which
                // reads as 2^64 - 1 in the unsigned type.
                node->payload[0] = roundToInt64(value);
            }
        } else if (index == 9) {
            astConstSetDouble(node, roundToSingle(value));
        }
        return;
    }
    int64_t value = node->payload[0];
    if (index == 0) {
        node->payload[0] = value != 0 ? -1 : 0;
    } else if (index >= 1 && index <= 6) {
        // Indexes 7 and 8 are left out because the 64-bit word stays the same and only its reading
        // changes.
        node->payload[0] = cutToWidth(value, index);
    } else if (index == 9 || index == 10) {
        double d = double(value);
        // The word of an unsigned value with its top bit set is negative, so it is converted again
        // as unsigned: -1 stands for about 1.8e19.
        if (!exprTypeRow(node->dtype)->isSigned && value < 0) d = double(uint64_t(value));
        // A single constant holds a double rounded to single precision, so
        // that folding at compile time agrees with the run-time value.
        astConstSetDouble(node, index == 9 ? roundToSingle(d) : d);
    }
}

// ---- cast overloads of structures ----

// The call of a cast operator on expr. A call that is refused (a CONST object
// and an operator that is not CONST) has reported its error and freed expr,
// so a zero of the operator's result type stands in for it: the caller must
// not get null, which would leave expr its own to discard a second time.
static SyntaxNode *callCast(SymbolRecord *cast, SyntaxNode *expr) {
    SyntaxNode *call = astCallProcWith(cast, expr, nullptr, nullptr);
    if (call == nullptr) call = astZeroValueFor(cast->type, cast->subtype);
    return call;
}

// The cast toward the structure's own string type, when the structure
// extends zstring or wstring.
bool astUdtToStringCast(SyntaxNode **pexpr) {
    // On success *pexpr is replaced by the call, which now owns the structure expression; on false
    // *pexpr is not rewritten.
    SyntaxNode *expr = *pexpr;
    if (expr == nullptr || typeLow(expr->dtype) != btStruct || expr->subtype == nullptr) return false;
    int32_t options = expr->subtype->udt.options;
    uint32_t stringType;
    if ((options & uoExtendsZstring) != 0) stringType = btZstring;
    else if ((options & uoExtendsWstring) != 0) stringType = btWstring;
    else return false;
    zqbool failed = zqFalse;
    SymbolRecord *cast = astFindCastOverload(stringType, nullptr, expr, zqTrue, &failed);
    // The lookup may answer with a cast to another type, so the result type is compared before the
    // call is built.
    if (cast == nullptr || typeLow(cast->type) != stringType) return false;
    SyntaxNode *call = callCast(cast, expr);
    if (call == nullptr) return false;
    *pexpr = call;
    return true;
}

// Tries cast operators only. There are three answers: the call, null when the lookup itself
// failed, or expr unchanged when no cast applies, so a caller must compare the result with expr to
// see whether anything happened.
SyntaxNode *astTryConversion(uint32_t dtype, SymbolRecord *subtype, SyntaxNode *expr) {
    zqbool failed = zqFalse;
    SymbolRecord *cast = astFindCastOverload(dtype, subtype, expr, zqFalse, &failed);
    if (cast != nullptr) return callCast(cast, expr);
    if (failed != zqFalse) return nullptr;
    return expr;
}

// expr must not be null. Cast operators are not considered: a structure converts here only to one
// of its bases.
bool astCanConvert(uint32_t dtype, SymbolRecord *subtype, SyntaxNode *expr) {
    bool targetUdt = typeLow(dtype) == btStruct;
    bool sourceUdt = typeLow(expr->dtype) == btStruct;
    if (targetUdt && sourceUdt) return symtabBaseDepth(expr->subtype, subtype) > 0;
    if (targetUdt || sourceUdt) return false;
    if (exprTypeClass(expr->dtype) == typeClassString) return false;
    if (checkConversion(dtype, subtype, expr, 0) != 0) return false;
    uint32_t low = typeLow(expr->dtype);
    // This and the string test above repeat what the implicit path of astMakeConversion refuses.
    // They have to change together, or this would promise a conversion that the constructor then
    // rejects.
    if ((low == btZstring || low == btWstring) && expr->kind != nkDeref) return false;
    return true;
}

// ---- the constructor ----

// A structure extending zstring or wstring: a cast toward the target, then
// toward its string pointer; the result, or null to go on.
static SyntaxNode *stringUdtCast(uint32_t dtype, SymbolRecord *subtype, SyntaxNode **pexpr,
                                 int32_t options, bool *done) {
    SyntaxNode *expr = *pexpr;
    int32_t udtOptions = expr->subtype->udt.options;
    uint32_t stringPtr = (udtOptions & uoExtendsZstring) != 0 ? btZstring + typePtrLevel
                                                              : btWstring + typePtrLevel;
    zqbool failed = zqFalse;
    SymbolRecord *cast = astFindCastOverload(dtype, subtype, expr, zqTrue, &failed);
    // The direct cast to the target goes first, so the detour over the string pointer is taken
    // only when the structure offers nothing better.
    if (cast == nullptr) cast = astFindCastOverload(stringPtr, nullptr, expr, zqTrue, &failed);
    if (cast != nullptr) {
        *done = true;
        return callCast(cast, expr);
    }
    // The return value stays null, but on success *pexpr now holds a string-typed call; the caller
    // has to read the expression's type again.
    if ((options & convExplicit) != 0 && astUdtToStringCast(pexpr)) return nullptr;
    return nullptr;
}

SyntaxNode *astMakeConversion(uint32_t dtype, SymbolRecord *subtype, SyntaxNode *expr,
                              int32_t options, int32_t *errOut) {
    // errOut is filled only by the validity check, so a null result with errOut still 0 is
    // possible. The refusals made here do not free expr: the caller keeps it after them, while a
    // node that is returned has taken it over.
    if (errOut != nullptr) *errOut = 0;
    if (expr == nullptr) return nullptr;
    uint32_t srcdt = expr->dtype;

    // Nothing but constness can differ at this point. With equal const bits no node is needed, and
    // a constant is simply relabelled without a warning.
    if (typeLow(srcdt) == typeLow(dtype) && expr->subtype == subtype) {
        if ((srcdt & typeConstMask) == (dtype & typeConstMask)) return expr;
        if (expr->kind == nkConst) {
            astSetTypeDeep(expr, dtype, subtype);
            return expr;
        }
        SyntaxNode *conv = astNewNode(nkConv, dtype, subtype);
        conv->payload[cwConvert] = 0;
        conv->payload[cwNarrow] = 0;
        // Marked as differing so that astSkipPlainRetype and astDropPlainRetype keep the change of
        // constness.
        conv->payload[cwPtrDiffer] = -1;
        conv->l = expr;
        if ((options & convNoConstWarning) == 0 && warnFlag(wfConstness))
            diagWarning(40, nullptr, 0, nullptr);
        return conv;
    }

    // Structures: their cast operators do the conversion.
    if (typeLow(srcdt) == btStruct && expr->subtype != nullptr) {
        if ((expr->subtype->udt.options & (uoExtendsZstring | uoExtendsWstring)) != 0) {
            bool done = false;
            SyntaxNode *call = stringUdtCast(dtype, subtype, &expr, options, &done);
            if (done) return call;
            // expr may have become a string call, in which case the structure branch below is
            // skipped and the string rules further down apply.
            srcdt = expr->dtype;
        }
        if (typeLow(srcdt) == btStruct) {
            zqbool failed = zqFalse;
            SymbolRecord *cast = astFindCastOverload(dtype, subtype, expr,
                                                     (options & convExactCast) != 0 ? zqTrue : zqFalse,
                                                     &failed);
            if (cast != nullptr) return callCast(cast, expr);
            // A failed lookup ends the conversion, whereas finding no cast goes on to the test for
            // a base structure.
            if (failed != zqFalse) return nullptr;
        }
    }

    int32_t target = exprTypeRowIndex(dtype);
    if (target == btAny || target == btZstring || target == btWstring || target == btString ||
        target == btFixString)
        return nullptr;
    // Without a cast operator, a structure converts only to one found among its bases, and never
    // to or from another kind of type.
    if (target == btStruct) {
        if (typeLow(srcdt) != btStruct || symtabBaseDepth(expr->subtype, subtype) == 0) return nullptr;
    } else if (typeLow(srcdt) == btStruct) {
        return nullptr;
    }
    int32_t source = exprTypeRowIndex(srcdt);
    if ((options & convIntegerSourceOnly) != 0 && exprTypeClass(srcdt) != typeClassInteger) return nullptr;

    if ((options & convNoCheck) == 0) {
        int32_t diagId = checkConversion(dtype, subtype, expr, options);
        if (diagId != 0) {
            if (errOut != nullptr) *errOut = diagId;
            return nullptr;
        }
    }

    if ((options & convExplicit) != 0) {
        // Only an explicit conversion parses a string into a number. The implicit path refuses
        // strings and lets a zstring or wstring through only as a dereference.
        if (source == btZstring || source == btWstring || source == btString || source == btFixString)
            return rtlBuildStrToNumber(expr, dtype);
    } else {
        if (exprTypeClass(srcdt) == typeClassString) return nullptr;
        if ((source == btZstring || source == btWstring) && expr->kind != nkDeref) return nullptr;
    }

    if (expr->kind == nkConst) {
        // The range check must see the original value and type, so it runs before
        // convertConstValue overwrites the value, and dtype is replaced last.
        astConstFitsType(dtype, expr);
        convertConstValue(expr, dtype);
        expr->dtype = dtype;
        expr->subtype = subtype;
        return expr;
    }

    bool retype;
    // A retype reuses the bits, so class and size must agree: 4-byte signed to unsigned is a
    // retype, single to double is not. Boolean is set apart because an integer 5 of the same size
    // has to become -1, which takes a real conversion.
    if (exprTypeClass(srcdt) != exprTypeClass(dtype)) retype = false;
    else if (target == btStruct) retype = true;
    else if (typeLow(srcdt) == btBoolean || typeLow(dtype) == btBoolean)
        retype = typeLow(srcdt) == typeLow(dtype);
    else retype = exprTypeRow(srcdt)->size == exprTypeRow(dtype)->size;

    // An existing retype takes the new type instead of being wrapped again; its cwPtrDiffer mark
    // stays as it was.
    if (retype && expr->kind == nkConv && expr->payload[cwConvert] == 0) {
        expr->dtype = dtype;
        expr->subtype = subtype;
        return expr;
    }

    SyntaxNode *conv = astNewNode(nkConv, dtype, subtype);
    conv->payload[cwConvert] = retype ? 0 : -1;
    conv->payload[cwNarrow] = 0;
    conv->payload[cwPtrDiffer] = 0;
    conv->l = expr;

    if (exprIsPointer(dtype) && exprIsPointer(srcdt)) {
        int32_t level = 0, warningId = 0;
        // A mismatch marks the node even when no warning is printed. A warning number from the
        // match takes precedence over the general constness warning.
        if (symtabPtrTypeMatch(dtype, srcdt, subtype, expr->subtype, 0, &level, &warningId) == zqFalse) {
            conv->payload[cwPtrDiffer] = -1;
            if (warningId != 0) {
                if ((options & convNoFuncPtrWarning) == 0)
                    diagWarning(warningId, nullptr, 0, " in function pointer");
            } else if ((options & convNoConstWarning) == 0 && warnFlag(wfConstness)) {
                diagWarning(40, nullptr, 0, nullptr);
            }
        }
    }

    // Only a preliminary mark: astSetConvNarrowing may clear it once the consumer is known, and
    // astEmitConv acts on what remains.
    if (!retype && coreOptionGet(optBackend) == beGas && typeLow(srcdt) == btDouble &&
        typeLow(dtype) == btSingle)
        conv->payload[cwNarrow] = -1;
    return conv;
}

// ---- emission ----

void astSetConvNarrowing(SyntaxNode *conv, uint32_t consumerType, zqbool keepWhenSingle) {
    // Has to run before the conversion is emitted, since astEmitConv reads the mark. It never sets
    // a mark on a node that had none, and other nodes pass untouched.
    if (conv == nullptr || conv->kind != nkConv || conv->payload[cwNarrow] == 0) return;
    // A consumer smaller than 4 bytes clears the mark and a larger one keeps it; for a single
    // consumer the next line lets keepWhenSingle decide instead.
    conv->payload[cwNarrow] = symtabTypeSize(consumerType, nullptr) >= 4 ? -1 : 0;
    if (typeLow(consumerType) == btSingle) conv->payload[cwNarrow] = keepWhenSingle;
}

VirtualReg *astEmitConv(SyntaxNode *node) {
    if (node->l == nullptr) return nullptr;
    VirtualReg *operand = astEmitNodeToIr(node->l);
    VirtualReg *result = operand;
    if (astState.emitFlag != zqFalse && operand != nullptr) {
        operand->vectorWidth = node->vectorWidth;
        if (node->payload[cwConvert] != 0) {
            // A value conversion needs a register of its own, while a retype relabels the
            // operand's register and returns that same one.
            result = irActiveTable.slotNewVregReg(node->dtype, node->subtype);
            result->vectorWidth = node->vectorWidth;
            irActiveTable.slotConvert(result, operand);
            // The extra rounding step applies only to a double turned into a single whose result
            // is not an SSE register, and only while the mark is still set.
            if (node->payload[cwNarrow] != 0 && typeLow(operand->dtype) == btDouble &&
                typeLow(result->dtype) == btSingle && result->sse == zqFalse)
                irActiveTable.slotUnaryOp(opConvFd2Fs, result, nullptr);
        } else {
            irActiveTable.slotSetVregType(operand, node->dtype, node->subtype);
        }
    }
    // The operand is walked and released even with emission off, so the tree is used up either
    // way; clearing the link makes a second call return null.
    astReleaseNode(node->l);
    node->l = nullptr;
    return astState.emitFlag != zqFalse ? result : nullptr;
}
