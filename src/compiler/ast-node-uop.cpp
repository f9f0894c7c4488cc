// ast-node-uop: unary operations (UOP nodes): NOT, unary plus, negation and
// the math operators. The constructor offers the operation to operator
// overloads, applies the operand rules and the integer promotion, folds
// constants, and hands math operators the backend lacks to the runtime.
#include <cmath>

#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "rtl.h"
#include "symb.h"

// Folds an integer constant in place: 8-byte types in 64 bits, smaller ones
// in 32 bits. ABS and SGN of an unsigned value treat it as unsigned.
static int64_t foldInteger(int32_t op, int64_t v, bool wide, bool isSigned) {
    // The work is done on unsigned values because signed overflow is undefined in C++: negating
    // -2147483648 wraps to itself. Results are extended to 64 bits again, so NOT 5 is stored as
    // -6, while ABS of the unsigned 0xFFFFFFFF stays 4294967295.
    if (!wide) {
        int32_t s = int32_t(v);
        uint32_t u = uint32_t(v);
        switch (op) {
        case opNot: return int32_t(~u);
        case opNeg: return int32_t(0u - u);
        case opAbs: return isSigned ? (s < 0 ? int32_t(0u - u) : s) : int64_t(u);
        case opSgn: return isSigned ? (s < 0 ? -1 : s > 0 ? 1 : 0) : (u != 0 ? 1 : 0);
        default: return v;
        }
    }
    uint64_t u = uint64_t(v);
    switch (op) {
    case opNot: return int64_t(~u);
    case opNeg: return int64_t(0 - u);
    // The smallest 64-bit value has no positive counterpart and wraps to itself.
    case opAbs: return isSigned && v < 0 ? int64_t(0 - u) : v;
    case opSgn: return isSigned ? (v < 0 ? -1 : v > 0 ? 1 : 0) : (u != 0 ? 1 : 0);
    default: return v;
    }
}

static double foldFloat(int32_t op, double value) {
    // Computes in long double and rounds to double once at the end.
    long double v = value;
    switch (op) {
    case opNeg: return double(-v);
    case opAbs: return double(fabsl(v));
    // A NaN fails both comparisons and gives 0.0.
    case opSgn: return v < 0 ? -1.0 : v > 0 ? 1.0 : 0.0;
    case opSin: return double(sinl(v));
    case opCos: return double(cosl(v));
    case opTan: return double(tanl(v));
    // Arc sine and arc cosine are derived from the arc tangent of two sides: for 1 this is
    // atan2(1, 0), a quarter turn. Outside -1 to 1 the root is of a negative number and the result
    // is a NaN.
    case opAsin: return double(atan2l(v, sqrtl(1 - v * v)));
    case opAcos: return double(atan2l(sqrtl(1 - v * v), v));
    case opAtan: return double(atanl(v));
    case opSqrt: return double(sqrtl(v));
    case opLog: return double(logl(v));
    case opExp: return double(expl(v));
    case opFloor: return double(floorl(v));
    // Rounds toward zero where opFloor rounds down: -2.5 gives -2 here and -3 there, and opFrac
    // leaves -0.5.
    case opFix: return double(truncl(v));
    case opFrac: return double(v - truncl(v));
    default: return value;
    }
}

static SyntaxNode *foldConstant(int32_t op, SyntaxNode *x, uint32_t dtype, SymbolRecord *subtype) {
    if (exprTypeClass(x->dtype) == typeClassFloat) {
        double value = foldFloat(op, astConstGetDouble(x));
        // A single result is rounded to single precision (an infinity
        // beyond its range), as the run-time operation gives it.
        if (typeLow(dtype) == btSingle && std::isfinite(value))
            value = std::fabs(value) < 3.4028235677973366e38 ? double(float(value))
                                                             : std::copysign(INFINITY, value);
        astConstSetDouble(x, value);
        x->dtype = dtype;
        x->subtype = subtype;
        return x;
    }
    const TypeTableRow *row = symtabTypeRow(x->dtype);
    // Signedness comes from the operand, because dtype may already be the signed counterpart
    // chosen for negation or SGN.
    bool isSigned = row->isSigned != zqFalse;
    x->payload[0] = foldInteger(op, x->payload[0], row->size == 8, isSigned);
    return exprRetypeFoldedInteger(x, isSigned, dtype, subtype);
}

static bool isRelationalBop(const SyntaxNode *x) {
    return x->kind == nkBop && (astOperatorTable[x->payload[owOp]].flags & ofRelational) != 0;
}

SyntaxNode *astMakeUnaryOp(int32_t op, SyntaxNode *x) {
    if (x == nullptr) return nullptr;

    // Overloads are asked before any operand rule, so a user's operator can take structures and
    // strings that the built-in operators reject. x belongs to this method from here on: it ends
    // up in the result or is discarded.
    zqbool failed = zqFalse;
    SymbolRecord *proc = astFindGlobalUnaryOverload(op, x, &failed);
    if (proc != nullptr) return astCallProcWith(proc, x, nullptr, nullptr);
    if (failed != zqFalse) return exprDiscard(x);

    // Leaves before the promotion and the folding, so the operand keeps its type and even a
    // constant gets a node.
    if (op == opSwzRep) {
        SyntaxNode *node = astNewNode(nkUop, x->dtype, x->subtype);
        node->payload[owOp] = op;
        node->payload[owOptions] = bopResultReg;
        node->payload[owLabel] = 0;
        node->l = x;
        return node;
    }
    if (op == opLen || exprTypeClass(x->dtype) == typeClassString) return exprDiscard(x);

    switch (exprTypeRowIndex(x->dtype)) {
    case btZstring:
    case btWstring:
        if (x->kind != nkDeref) return exprDiscard(x);
        break;
    case btEnum:
        // An enum is computed as an integer; its subtype is dropped and its const bits are kept.
        x = exprConvertTo(btInteger | (x->dtype & typeConstMask), nullptr, x);
        if (x == nullptr) return nullptr;
        break;
    case btStruct:
        x = exprConvertTo(btAny, nullptr, x);
        if (x == nullptr) return nullptr;
        break;
    case btPointer:
        // NOT is the only built-in unary operator a pointer accepts.
        if (op != opNot) return exprDiscard(x);
        break;
    default: break;
    }

    // Tested only now because the conversions above may have changed the type of x.
    bool isBoolean = typeLow(x->dtype) == btBoolean;
    if (isBoolean && op != opNot) return exprDiscard(x);
    if (!isBoolean && coreOptionGet(optDialect) != dlQb) {
        x = exprPromoteInteger(x);
        if (x == nullptr) return nullptr;
    }

    // The result takes the operand's type unless a case below changes it; a case that converts x
    // must refresh both variables.
    uint32_t dtype = x->dtype;
    SymbolRecord *subtype = x->subtype;
    bool isInteger = exprTypeClass(x->dtype) == typeClassInteger;
    switch (op) {
    case opNot:
        if (!isInteger) {
            x = exprConvertTo(btInteger, nullptr, x);
            if (x == nullptr) return nullptr;
            dtype = x->dtype;
            subtype = x->subtype;
        }
        break;
    case opPlus: return x;
    case opNeg:
        if (symtabTypeRow(x->dtype)->isSigned == zqFalse && isInteger) {
            if (x->kind == nkConst && astState.astFoldDepth == 0) {
                int32_t bits = int32_t(symtabTypeRow(x->dtype)->size * 8);
                // The largest magnitude that still fits after negation: for 32 bits the limit is
                // 2147483648, which becomes -2147483648, and 2147483649 brings the warning.
                uint64_t limit = bits >= 64 ? 0x8000000000000000u : uint64_t(1) << (bits - 1);
                if (uint64_t(x->payload[0]) > limit) diagWarning(5, nullptr, 0, nullptr);
            }
            dtype = symtabToSignedType(x->dtype);
        }
        break;
    case opSgn:
        // The signed type has room for the result -1.
        if (isInteger) dtype = symtabToSignedType(x->dtype);
        break;
    case opSin:
    case opAsin:
    case opCos:
    case opAcos:
    case opTan:
    case opAtan:
    case opSqrt:
    case opLog:
    case opExp:
        // Integers are computed as double, while a single operand stays single.
        if (exprTypeClass(x->dtype) != typeClassFloat) {
            x = exprConvertTo(btDouble, nullptr, x);
            if (x == nullptr) return nullptr;
            dtype = x->dtype;
            subtype = x->subtype;
        }
        break;
    case opFloor:
    case opFix:
        if (isInteger) {
            // An integer is already its own FLOOR and FIX, so adding 0 gives the value unchanged.
            SyntaxNode *zero = astMakeIntConst(0, x->dtype, x->subtype);
            return astMakeBinOp(opAdd, x, zero, nullptr, bopResultReg);
        }
        break;
    case opFrac:
        if (isInteger) {
            // An integer has no fraction: the AND with 0 gives 0.
            SyntaxNode *zero = astMakeIntConst(0, x->dtype, x->subtype);
            return astMakeBinOp(opAnd, x, zero, nullptr, bopResultReg);
        }
        break;
    default: break;
    }

    // Folding waits until the result type is settled and comes before the backend is asked, so a
    // constant never turns into a runtime call.
    if (x->kind == nkConst) return foldConstant(op, x, dtype, subtype);

    // ABS of an unsigned value is the value, and SGN of one is 1 unless the
    // value is 0: never -1, though its type is signed.
    if (isInteger && symtabTypeRow(x->dtype)->isSigned == zqFalse) {
        if (op == opAbs) return x;
        if (op == opSgn) {
            SyntaxNode *zero = astMakeIntConst(0, x->dtype, x->subtype);
            // A true comparison counts as -1, so negating it gives 1: for 7 the steps are -1 and
            // then 1, for 0 both are 0.
            SyntaxNode *one = astMakeUnaryOp(opNeg, astMakeBinOp(opNe, x, zero, nullptr, bopResultReg));
            SyntaxNode *typed = one != nullptr ? astMakeConversion(dtype, subtype, one, 0, nullptr) : nullptr;
            return typed != nullptr ? typed : one;
        }
    }

    if (op == opNot && isRelationalBop(x)) {
        // Reverses the comparison in place, so a less-than becomes a greater-or-equal and no UOP
        // node is needed.
        x->payload[owOp] = astNegateRelOp(int32_t(x->payload[owOp]));
        return x;
    }

    // A backend without slotSupportsOp is not asked, and when no runtime call can be built the
    // operation still becomes a UOP node below.
    if ((irBackendCaps & capPartialMathOps) != 0 && irActiveTable.slotSupportsOp != nullptr &&
        irActiveTable.slotSupportsOp(op, dtype) == zqFalse) {
        SyntaxNode *call = rtlBuildMathIntrinsic(op, x);
        // The runtime's procedures return long (SGN) or a signed type (ABS);
        // the value keeps the type the operator gives it, as it does when a
        // backend computes it itself.
        if (call != nullptr) {
            SyntaxNode *typed = astMakeConversion(dtype, subtype, call, 0, nullptr);
            return typed != nullptr ? typed : call;
        }
    }

    SyntaxNode *node = astNewNode(nkUop, dtype, subtype);
    node->payload[owOp] = op;
    node->payload[owOptions] = bopResultReg;
    node->payload[owLabel] = 0;
    node->l = x;
    return node;
}

VirtualReg *astEmitUnaryOp(SyntaxNode *node) {
    if (node->l == nullptr) return nullptr;
    // Must precede the operand's emission, which reads the mark.
    astSetConvNarrowing(node->l, node->dtype, zqTrue);
    VirtualReg *operand = astEmitNodeToIr(node->l);
    VirtualReg *result = nullptr;
    if (astState.emitFlag != zqFalse) {
        // Without bopResultReg no target register is passed, and the operand's register is
        // returned as the result.
        if ((node->payload[owOptions] & bopResultReg) != 0) {
            result = irActiveTable.slotNewVregReg(typeLow(node->dtype), node->subtype);
            result->vectorWidth = node->vectorWidth;
        }
        if (operand != nullptr) operand->vectorWidth = node->vectorWidth;
        irActiveTable.slotUnaryOp(int32_t(node->payload[owOp]), operand, result);
        if (result == nullptr) result = operand;
    }
    astReleaseNode(node->l);
    node->l = nullptr;
    return result;
}
