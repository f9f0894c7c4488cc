// ir-c-stmt: the operations that write a procedure body: assignments,
// arithmetic, conversions, stores, returns, address operations, calls,
// jumps and jump tables, memory and variadic-list builtins, local
// declarations, line markers, comments, the procedure frame and scopes.
#include <cstring>
#include <vector>

#include "ir-c.h"
#include "ir.h"
#include "list.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb.h"
#include "zq-include.h"

// Turns operations on virtual registers into C statements. Operands are fetched as expression
// trees, combined, and handed to cbeAssignToVreg, which either maps the tree to the result
// register, so that no line is written yet, or writes an assignment. Calls without a result,
// jumps, labels and memory builtins write their lines directly through cbeEmitLine. Shared state
// lives in cbe: the declared temporaries, the flags for helper routines that cbeModuleEnd reads,
// and the section stack. Except for naked procedures, cbeProcBegin opens a section that cbeProcEnd
// must close; cbeScopeBegin and cbeScopeEnd pair up in the same way.
static const char *labelName(SymbolRecord *label) {
    const char *name = label != nullptr ? symtabMangledName(label) : nullptr;
    return name != nullptr ? name : "";
}

static bool hasPtr(TypeWord t) {
    return t != typeNone && typePtrDepth(t) > 0;
}

static CbeExprItem *operand(VirtualReg *v) {
    return cbeVregToExpr(v, false);
}

// The C name of the temporary that holds a register, such as vr$12 for number 12; gcc accepts the
// $ in an identifier. cbeAssignToVreg uses the same name for the declaration and for later reads.
static std::string vregTemp(const VirtualReg *v) {
    return "vr$" + std::to_string(v->reg);
}

// ---- stores ----

static bool isFloatType(TypeWord t) {
    return t != typeNone && !hasPtr(t) && symtabTypeRow(t)->typeClass == typeClassFloat;
}

// Whether gcc may compute in x87 registers, which are wider than double. A long expression split
// by way of a double would then be rounded at the split, and could give another result than the
// unsplit one; cbeAssignToVreg declares such temporaries long double instead.
bool cbeFloatTempsKeepWidth() {
    return coreCpuFamily() == afX86 && coreOptionGet(optFpu) != 1;
}

// Whether a temporary of the type can hold a computed value: numbers,
// booleans and pointers (what long chains of operations compute).
static bool scalarTemp(TypeWord t) {
    if (t == typeNone) return false;
    // A pointer qualifies whatever it points to, so the class of the base type is looked at only
    // for depth 0.
    if (typePtrDepth(t) > 0) return true;
    int32_t cls = symtabTypeRow(t)->typeClass;
    return typeBase(t) != btAny && (cls == typeClassInteger || cls == typeClassFloat);
}

// Gives dst the value of tree, which this function takes over, even when dst is null. A register
// normally just remembers the tree, and the C text appears where the register is read. With
// materialise set the value is computed here, into a temporary: a call must run once and in its
// place, not wherever its result happens to be used.
void cbeAssignToVreg(VirtualReg *dst, CbeExprItem *tree, bool materialise) {
    if (dst == nullptr) {
        cbeFreeExprTree(tree);
        return;
    }
    if (dst->kind == vrReg) {
        if (!materialise) {
            tree = cbeCastItem(dst->dtype, dst->subtype, tree);
            // Splitting at cbeMaxExprDepth bounds the nesting of the generated C. A type that no
            // temporary can hold stays mapped however deep its tree is.
            if (tree->depth <= cbeMaxExprDepth || !scalarTemp(dst->dtype)) {
                cbeMapVreg(dst->reg, tree);
                return;
            }
        }
        // A vreg computed into again (an operation in place) reuses its
        // temporary. One that splits a long floating-point expression (not
        // a call result, whose value is rounded already) keeps the width
        // the expression is computed in.
        std::string type;
        auto [temp, added] = cbe.declaredTemps.try_emplace(dst->reg, false);
        // Only the first assignment to a register number carries the type and so declares the
        // temporary. A later one leaves type empty and becomes a plain assignment; a second
        // declaration in the same block would not compile. The width chosen at the first
        // assignment is kept in the map and holds for later ones.
        if (added) {
            temp->second = !materialise && isFloatType(dst->dtype) && cbeFloatTempsKeepWidth();
            type = temp->second ? "long double " : cbeTypeName(dst->dtype, dst->subtype) + " ";
        }
        cbeEmitLine(type + vregTemp(dst) + " = " + cbeRenderExpr(tree, false) + ";", zqFalse);
        // From here on the register reads as the name of its temporary, so later uses neither
        // repeat the expression nor evaluate it again.
        CbeExprItem *name = cbeNewTextItem(dst->dtype, dst->subtype, vregTemp(dst));
        name->marks |= temp->second ? cemTemp | cemWide : cemTemp;
        cbeMapVreg(dst->reg, name);
        return;
    }
    // Any other kind of destination has storage of its own, so the assignment is written now, with
    // the left side rendered as a place to store into.
    CbeExprItem *lhs = cbeVregToExpr(dst, true);
    tree = cbeCastItem(dst->dtype, dst->subtype, tree);
    // The left side can be typed differently from the vreg itself. If a pointer is involved on
    // either side, the value is also cast to the left side's type, since C does not convert freely
    // between pointer types or between pointers and integers.
    if (hasPtr(lhs->dtype) || hasPtr(tree->dtype)) tree = cbeCastItem(lhs->dtype, lhs->subtype, tree);
    tree = cbePlainValue(tree);
    std::string left = cbeRenderExpr(lhs, false);
    cbeEmitLine(left + " = " + cbeRenderExpr(tree, false) + ";", zqFalse);
}

void cbeEmitStore(VirtualReg *dst, VirtualReg *src) {
    cbeAssignToVreg(dst, operand(src), false);
}

// Stores the value in the result register first and then returns what that register reads as, so
// the returned expression has gone through the conversion to the result's type.
void cbeEmitLoadResult(VirtualReg *value, VirtualReg *result) {
    cbeAssignToVreg(result, operand(value), false);
    cbeEmitLine("return " + cbeRenderExpr(cbePlainValue(operand(result)), false) + ";", zqFalse);
}

// ---- operations ----

// A constant divisor that stays nonzero, and not -1, through the integer
// casts around it: the division needs no guard.
static bool isPlainDivisor(const CbeExprItem *e) {
    uint64_t mask = ~uint64_t(0);
    for (;; e = e->left) {
        if (e->dtype == typeNone || hasPtr(e->dtype) ||
            symtabTypeRow(e->dtype)->typeClass != typeClassInteger)
            return false;
        int64_t size = symtabTypeRow(e->dtype)->size;
        // The narrowest type on the way down decides which bits survive. A constant 256 under a
        // cast to one byte has the mask 0xFF and becomes 0, so it needs the guard; 7 stays 7 and
        // does not. Eight-byte types leave the mask alone, as a shift by 64 would be undefined.
        if (size > 0 && size < 8) mask &= (uint64_t(1) << (8 * size)) - 1;
        if (e->kind != cekCast || e->left == nullptr) break;
    }
    uint64_t value = uint64_t(e->intValue) & mask;
    // All surviving bits set is -1 for a signed type. Signedness is not looked at, so 255 in an
    // unsigned byte also takes the guarded way, which costs a test but gives the same quotient.
    return e->kind == cekConst && value != 0 && value != mask;
}

// The test of setjmp's result against 0 (a GOSUB) is the whole condition of
// the jump, with setjmp itself as one operand: C allows setjmp in no other
// place. Its result widened to an integer is zero exactly when it is.
static bool emitSetjmpTest(int32_t op, CbeExprItem *a, CbeExprItem *b, SymbolRecord *label) {
    if ((op != opEq && op != opNe) || b->kind != cekConst || b->intValue != 0) return false;
    // Walks down through integer casts, keeping the address of the link, so that the call can be
    // cut out of the tree. Pointer casts end the walk.
    CbeExprItem **call = &a;
    while ((*call)->kind == cekCast && !hasPtr((*call)->dtype) && (*call)->left != nullptr)
        call = &(*call)->left;
    // Nothing has been freed or changed up to this point: on false the caller goes on using both
    // trees.
    if (((*call)->marks & cemSetjmpCall) == 0) return false;
    CbeExprItem *setjmpCall = *call;
    *call = nullptr;
    // The call was unhooked above, so freeing the casts around it leaves the call itself intact
    // for rendering.
    cbeFreeExprTree(a);
    cbeFreeExprTree(b);
    cbeEmitLine("if( " + cbeRenderExpr(setjmpCall, false) + (op == opEq ? " == 0" : " != 0") +
                    " ) goto " + labelName(label) + ";",
                zqFalse);
    return true;
}

// Writes a two-operand operation. With a label it is a conditional jump and result is not used;
// without one the value goes to result, or back into first when result is null.
void cbeEmitBop(int32_t op, VirtualReg *first, VirtualReg *second, VirtualReg *result,
                SymbolRecord *label) {
    CbeExprItem *a = operand(first);
    CbeExprItem *b = operand(second);
    if (label != nullptr && emitSetjmpTest(op, a, b, label)) return;
    if (label != nullptr) {
        cbeEmitLine("if( " + cbeRenderExpr(cbeNewBinaryItem(op, a, b), false) + " ) goto " +
                        labelName(label) + ";",
                    zqFalse);
        return;
    }
    VirtualReg *dst = result != nullptr ? result : first;
    // Booleans are 0 or 1 in the generated C, while truth in other integer types is 0 or -1. The
    // cases below choose their operators by which of the two the destination needs.
    bool boolDst = dst->dtype == btBoolean;
    constexpr TypeWord bytePtr = btUbyte | typePtrLevel;
    CbeExprItem *tree = nullptr;
    switch (op) {
    case opAdd:
    case opSub:
        // Offsets count bytes, but C scales pointer arithmetic by the size of the pointed-to type.
        // Through a pointer to unsigned bytes, adding 12 moves by 12 bytes; through a pointer to
        // int32 it would move by 48.
        if (hasPtr(first->dtype)) a = cbeCastItem(bytePtr, nullptr, a);
        if (hasPtr(second->dtype)) b = cbeCastItem(bytePtr, nullptr, b);
        tree = cbeNewBinaryItem(op, a, b);
        break;
    case opDiv:
        // This division is a floating-point one, so both sides become double first: 7 / 2 gives
        // 3.5, where C's integer division would give 3.
        tree = cbeNewBinaryItem(op, cbeCastItem(btDouble, nullptr, a),
                                cbeCastItem(btDouble, nullptr, b));
        break;
    case opIntDiv:
    case opMod:
        // Through the guard unless the divisor is a safe constant: C leaves
        // a division by zero, or of the smallest value by -1, undefined.
        if (isPlainDivisor(b)) {
            tree = cbeNewBinaryItem(op, a, b);
        } else {
            // The flag makes cbeModuleEnd write the guard macros. Without it the text would name
            // macros that nothing defines.
            cbe.usedFlags |= cufDivisor;
            tree = cbeNewBuiltinItem(op, cbeBopResultType(op, a->dtype, b->dtype), nullptr, a, b);
        }
        break;
    case opShl:
    case opShr: {
        // C leaves a shift by the operand's width or more undefined, so the count is masked to the
        // width of the first operand. For four bytes the mask is 31, and a shift by 33 becomes one
        // by 1.
        int64_t bits = 8 * symtabTypeRow(first->dtype)->size - 1;
        tree = cbeNewBinaryItem(op, a, cbeNewBinaryItem(opAnd, b, cbeNewIntItem(bits, btInteger)));
        break;
    }
    case opEqv:
        // Equivalence is the inverse of exclusive or. For booleans the inversion is an xor with 1,
        // which stays within 0 and 1 (1 and 1 give 0, then 1); a bitwise not would turn 0 into -1.
        tree = cbeNewBinaryItem(opXor, a, b);
        tree = boolDst ? cbeNewBinaryItem(opXor, tree, cbeNewIntItem(1, btInteger))
                       : cbeNewUnaryItem(opNot, tree);
        break;
    case opImp:
        // Implication is (not a) or b, with the same choice of inversion: for booleans a = 1 and b
        // = 0 give 0, and every other pair gives 1.
        a = boolDst ? cbeNewBinaryItem(opXor, a, cbeNewIntItem(1, btInteger))
                    : cbeNewUnaryItem(opNot, a);
        tree = cbeNewBinaryItem(opOr, a, b);
        break;
    case opEq:
    case opGt:
    case opLt:
    case opNe:
    case opGe:
    case opLe:
        tree = cbeNewBinaryItem(op, a, b);
        // A C comparison yields 1 for true. Negating it gives the -1 that non-boolean results use,
        // so 3 < 5 stored in an integer is -1.
        if (!boolDst) tree = cbeNewUnaryItem(opNeg, tree);
        break;
    default: tree = cbeNewBinaryItem(op, a, b); break;
    }
    cbeAssignToVreg(dst, tree, false);
}

void cbeEmitUop(int32_t op, VirtualReg *operandVreg, VirtualReg *result) {
    VirtualReg *dst = result != nullptr ? result : operandVreg;
    CbeExprItem *a = operand(operandVreg);
    CbeExprItem *tree;
    // A bitwise not of the boolean 1 would be -2, which still counts as true; comparing with 0
    // keeps the result at 0 or 1.
    if (op == opNot && dst->dtype == btBoolean)
        tree = cbeNewBinaryItem(opEq, a, cbeNewIntItem(0, btInteger));
    else
        tree = cbeNewUnaryItem(op, a);
    cbeAssignToVreg(dst, tree, false);
}

// The rounding routine for a float-to-integer conversion by the target's
// sized-integer index: {single name, double name, result type, single flag, double flag}.
static void floatToIntRoutine(int32_t index, const char **name, TypeWord *type, int32_t *flag,
                              bool single) {
    // Picks the routine, the type it returns and the flag that requests its definition; the names
    // must agree with floatToIntRows. Indexes other than 6, 7 and 8 share the btLong routine, and
    // the cast in cbeAssignToVreg then brings the value to the destination's type.
    if (index == 6 || index == 7) {
        *name = single ? "zq_F2L" : "zq_D2L";
        *type = btLongint;
        *flag = single ? cufF2L : cufD2L;
    } else if (index == 8) {
        *name = single ? "zq_F2UL" : "zq_D2UL";
        *type = btUlongint;
        *flag = single ? cufF2UL : cufD2UL;
    } else {
        *name = single ? "zq_F2I" : "zq_D2I";
        *type = btLong;
        *flag = single ? cufF2I : cufD2I;
    }
}

void cbeEmitConvert(VirtualReg *dst, VirtualReg *src) {
    CbeExprItem *e = operand(src);
    if (dst == nullptr) {
        cbeFreeExprTree(e);
        return;
    }
    bool eBool = e->dtype == btBoolean;
    bool dBool = dst->dtype == btBoolean;
    // Converting between boolean and other types changes the representation of true: 1 becomes -1
    // on the way out, and any nonzero value becomes 1 on the way in.
    if (eBool && !dBool) {
        e = cbeNewUnaryItem(opNeg, e);
    } else if (dBool && !eBool) {
        if (e->kind == cekConst) {
            bool nonzero;
            if (isFloatType(e->dtype)) {
                double d;
                // A floating-point constant keeps the bits of a double in intValue. They have to
                // be compared as a double: -0.0 has a nonzero bit pattern but must convert to
                // false, and 0.5 must not be truncated to 0.
                std::memcpy(&d, &e->intValue, sizeof d);
                nonzero = d != 0.0;
            } else {
                nonzero = e->intValue != 0;
            }
            cbeFreeExprTree(e);
            e = cbeNewIntItem(nonzero ? 1 : 0, btLong);
        } else {
            e = cbeNewBinaryItem(opNe, e, cbeNewIntItem(0, btInteger));
        }
    } else if (!isFloatType(dst->dtype) && symtabTypeRow(dst->dtype)->typeClass == typeClassInteger &&
               isFloatType(e->dtype)) {
        const char *name;
        TypeWord type;
        int32_t flag;
        // A C cast would cut the fraction off, while the routines round: 2.7 becomes 3, not 2, in
        // the default rounding mode. The type of the operand is read here, before the operand is
        // rendered into the call text.
        floatToIntRoutine(cbeSizedIndex(dst->dtype), &name, &type, &flag, e->dtype == btSingle);
        cbe.usedFlags |= flag;
        e = cbeNewTextItem(type, nullptr, std::string(name) + "( " + cbeRenderExpr(e, false) + " )");
    }
    cbeAssignToVreg(dst, e, false);
}

void cbeEmitAddrOp(int32_t op, VirtualReg *operandVreg, VirtualReg *result) {
    CbeExprItem *tree;
    // A label is not a variable whose address could be taken with C's & operator, so its symbol
    // item is used directly and cast to the result type. Operations other than opAddrOf pass the
    // operand's value on unchanged.
    if (op == opAddrOf && operandVreg->kind == vrVar && operandVreg->sym != nullptr &&
        operandVreg->sym->symClass == scLabel)
        tree = cbeCastItem(result->dtype, result->subtype, cbeNewSymbolItem(operandVreg->sym));
    else if (op == opAddrOf)
        tree = cbeNewUnaryItem(opAddrOf, cbeVregToExpr(operandVreg, true));
    else
        tree = operand(operandVreg);
    cbeAssignToVreg(result, tree, false);
}

// ---- calls ----

struct CallArgs {
    // The rendered arguments, in the order in which irTakeQueuedArgs hands them to takeArg.
    std::vector<std::string> texts;
};

static void takeArg(const QueuedArg *arg, void *context) {
    CbeExprItem *e = operand(arg->vreg);
    SymbolRecord *param = arg->param;
    // A declared parameter fixes the type the argument is passed as. Arguments of a variadic part,
    // or without a parameter record, keep their own type.
    if (param != nullptr && param->symClass == scParam && param->param.mode != pmVarArg) {
        TypeWord t;
        SymbolRecord *st;
        symtabParamPassType(param, &t, &st);
        e = cbeCastItem(t, st, e);
    }
    static_cast<CallArgs *>(context)->texts.push_back(cbeRenderExpr(cbePlainValue(e), false));
}

// Builds the call from a rendered callee and the arguments queued for this level; the level keeps
// the arguments of a nested call apart from those of the call around it.
static void emitCallArgs(std::string callee, VirtualReg *result, int32_t level,
                         bool setjmpCall = false) {
    CallArgs args;
    irTakeQueuedArgs(level, takeArg, &args);
    callee += "( ";
    for (size_t i = 0; i < args.texts.size(); i++) {
        if (i > 0) callee += ", ";
        callee += args.texts[i];
    }
    callee += " )";
    if (result == nullptr) {
        cbeEmitLine(callee + ";", zqFalse);
        return;
    }
    CbeExprItem *call = cbeNewTextItem(result->dtype, result->subtype, callee);
    if (setjmpCall && result->kind == vrReg) {
        // written where its result is tested (emitSetjmpTest)
        call->marks |= cemSetjmpCall;
        cbeMapVreg(result->reg, call);
        return;
    }
    // Materialised, so the call runs here exactly once, even if its result is read several times
    // or not at all.
    cbeAssignToVreg(result, call, true);
}

void cbeEmitCall(SymbolRecord *proc, int32_t, VirtualReg *result, int32_t level) {
    const char *name = symtabMangledName(proc);
    emitCallArgs(name != nullptr ? name : "", result, level, cbeIsSetjmp(proc));
}

void cbeEmitCallIndirect(SymbolRecord *, VirtualReg *pointer, VirtualReg *result, int32_t,
                         int32_t level) {
    // The parentheses keep a cast or an operator in the pointer expression from binding to the
    // argument list.
    emitCallArgs("(" + cbeRenderExpr(operand(pointer), false) + ")", result, level);
}

// ---- jumps and labels ----

void cbeEmitLabel(SymbolRecord *label) {
    // The empty statement after the colon lets a label stand directly before a closing brace,
    // where older C standards demand a statement.
    if (cbeInProcedure()) cbeEmitLine(std::string(labelName(label)) + ":;", zqFalse);
}

void cbeEmitBranch(int32_t, SymbolRecord *label) {
    cbeEmitLine(std::string("goto ") + labelName(label) + ";", zqFalse);
}

void cbeEmitJumpIndirect(VirtualReg *target) {
    cbeEmitLine("goto *" + cbeRenderExpr(operand(target), false) + ";", zqFalse);
}

// Writes a table of label addresses and an indexed goto. The entries of values are offsets from
// bias, between 0 and span, and must be strictly ascending, because one cursor walks them.
void cbeEmitJumpTable(VirtualReg *index, SymbolRecord *, const int64_t *values,
                      SymbolRecord *const *labels, int32_t count, SymbolRecord *defaultLabel,
                      int64_t bias, int64_t span) {
    CbeExprItem *xItem = operand(index);
    TypeWord t = xItem->dtype;
    std::string x = cbeRenderExpr(xItem, false);
    std::string def = labelName(defaultLabel);
    if (count <= 0) {
        cbeEmitLine("goto " + def + ";", zqFalse);
        // The index is still named, in a statement that the goto before it skips.
        cbeEmitLine("(void)" + x + ";", zqFalse);
        return;
    }
    auto constant = [&](int64_t value) { return cbeRenderExpr(cbeNewIntItem(value, t), false); };
    std::string name = symtabNewTempName(0);
    cbeEmitLine("static const void* " + name + "[" +
                    cbeRenderExpr(cbeNewIntItem(span + 1, btInteger), false) + "] = {",
                zqTrue);
    cbeIndent();
    int32_t j = 0;
    for (int64_t i = 0; i <= span; i++) {
        SymbolRecord *label = defaultLabel;
        // Offsets without a case get the default label. With values 0, 2, 3 and span 3 the table
        // holds case, default, case, case. The cursor moves only on a match, so a repeated or
        // unordered value would leave the cases after it at the default.
        if (j < count && values[j] == i) label = labels[j++];
        cbeEmitLine(std::string("&&") + labelName(label) + ",", zqTrue);
    }
    cbeUnindent();
    cbeEmitLine("};", zqTrue);
    std::string biased = "(" + x + " - " + constant(bias) + ")";
    std::string test = bias != 0 ? biased : x;
    // For an unsigned index one comparison covers both ends: with bias 10 and span 3, 14 gives 4 >
    // 3, and 9 wraps round to a huge number, so both go to the default. The index text appears
    // again in the goto below and is therefore evaluated twice.
    cbeEmitLine("if( " + test + " > " + constant(span) + " ) goto " + def + ";", zqFalse);
    cbeEmitLine("goto *" + name + "[" + x + " - " + constant(bias) + "];", zqFalse);
}

// ---- memory and variadic-list builtins ----

// The variable a clear of size bytes at address covers whole, when C holds
// it as one number or pointer; else null.
static SymbolRecord *clearedScalar(const CbeExprItem *address, const VirtualReg *size) {
    if (address->kind != cekUnary || address->op != opAddrOf || address->left == nullptr ||
        address->left->kind != cekSymbol || size == nullptr || size->kind != vrImm)
        return nullptr;
    SymbolRecord *sym = address->left->sym;
    if (sym == nullptr || sym->symClass != scVariable || cbeSymbolIsArray(sym) || !scalarTemp(sym->type))
        return nullptr;
    // Fixed-length string types are left to memset, as one assignment of 0 does not clear a
    // character buffer.
    if (typePtrDepth(sym->type) == 0 && (typeBase(sym->type) == btZstring || typeBase(sym->type) == btWstring))
        return nullptr;
    // The size must match exactly, since a store of 0 writes the whole variable: clearing 4 bytes
    // of an 8-byte number must not touch the other 4.
    return symtabTypeRow(sym->type)->size == size->imm ? sym : nullptr;
}

void cbeEmitMemOp(int32_t op, VirtualReg *dst, VirtualReg *srcOrSize, int64_t bytes) {
    if (op == opMemClear) {
        CbeExprItem *address = cbePlainValue(operand(dst));
        // A variable C holds as a number or pointer is cleared by storing
        // 0: were its address taken for memset, gcc could not keep it as a
        // value, and its check of reads before writes (-Wall) would then
        // walk back over every store of the procedure at each read of it,
        // in time that grows with the square of the procedure's length.
        if (clearedScalar(address, srcOrSize)) {
            // The variable is unhooked before the address node around it is freed, so that it
            // survives to be rendered.
            CbeExprItem *var = address->left;
            address->left = nullptr;
            cbeFreeExprTree(address);
            cbeEmitLine(cbeRenderExpr(var, false) + " = 0;", zqFalse);
            return;
        }
        std::string d = cbeRenderExpr(address, false);
        cbeEmitLine("__builtin_memset( " + d + ", 0, " + cbeRenderExpr(operand(srcOrSize), false) +
                        " );",
                    zqFalse);
    } else if (op == opMemMove) {
        // For a move, srcOrSize is the source address and bytes the length; for a clear it is the
        // size and bytes is ignored. The copy is written as memcpy, for which C requires that the
        // two ranges do not overlap.
        std::string d = cbeRenderExpr(cbePlainValue(operand(dst)), false);
        std::string s = cbeRenderExpr(cbePlainValue(operand(srcOrSize)), false);
        cbeEmitLine("__builtin_memcpy( " + d + ", " + s + ", " + std::to_string(uint64_t(bytes)) +
                        " );",
                    zqFalse);
    }
}

void cbeEmitVarArgOp(int32_t op, VirtualReg *first, VirtualReg *second, VirtualReg *result) {
    switch (op) {
    case opVaStart:
    case opVaCopy: {
        std::string a = cbeRenderExpr(operand(first), false);
        std::string b = cbeRenderExpr(operand(second), false);
        cbeEmitLine(std::string(op == opVaStart ? "__builtin_va_start( " : "__builtin_va_copy( ") +
                        a + ", " + b + ");",
                    zqFalse);
        break;
    }
    case opVaEnd:
        cbeEmitLine("__builtin_va_end( " + cbeRenderExpr(operand(first), false) + ");", zqFalse);
        break;
    case opVaArg:
        cbeAssignToVreg(result, cbeNewBuiltinItem(opVaArg, result->dtype, result->subtype,
                                                  operand(first), nullptr),
                        false);
        break;
    default: break;
    }
}

// ---- declarations, line markers and comments ----

void cbeDeclareVar(SymbolRecord *sym) {
    // A static that needs a destructor is not declared here, and neither is the descriptor of such
    // an array, so the array and its descriptor are treated alike.
    if (cbeStaticNeedsDtor(sym)) return;
    SymbolRecord *array = sym->var.array;
    if (array != nullptr && array->var.descriptor == sym && cbeStaticNeedsDtor(array)) return;
    cbeDeclareStatic(sym);
}

void cbeDebugLine(int32_t op, SymbolRecord *, intptr_t data, intptr_t extra) {
    if (op != opDbgLineIni) return;
    cbe.lineNumber = int32_t(data);
    // The line number stays in force for the lines that follow, until the next marker. A zero
    // extra means the file has not changed.
    if (extra != 0) cbeSetSourceFile(coreFileKeyName(reinterpret_cast<const char *>(extra)));
}

void cbeEmitComment(const char *text) {
    std::string s = text != nullptr ? text : "";
    // A line break would end the // comment and leave the rest of the text to be read as C.
    for (char &c : s)
        if (c == '\r' || c == '\n') c = ' ';
    size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    // A backslash at the end of a line joins the next line to it, so the statement after the
    // comment would vanish into the comment.
    if (s.back() == '\\') s += "not_an_escape";
    cbeEmitLine("// " + s, zqTrue);
}

// ---- procedures and scopes ----

// The source file of a procedure as "#line" names it: the file its body
// was opened in, else the file being read.
static const char *procSourceFile(const SymbolRecord *proc) {
    const char *key = proc->proc.ext != nullptr ? proc->proc.ext->sourceFile : nullptr;
    return key != nullptr ? coreFileKeyName(key) : core.inputFile.name;
}

void cbeProcBegin(SymbolRecord *proc, SymbolRecord *) {
    cbeSetSourceFile(procSourceFile(proc));
    irResetVregNumbers();
    // Register numbers start again for the procedure, so vr$ names recur. If old entries stayed,
    // the first assignment to such a name would be written without its declaration.
    cbe.declaredTemps.clear();
    cbeEmitLine("", zqTrue);
    if (coreOptionGet(optDebugInfo) && proc->proc.ext != nullptr)
        cbe.lineNumber = int32_t(proc->proc.ext->backend[cbeExtFirstLine]);
    cbeAsmSectionsReset();
    // A naked procedure gets no C function at all, only a label in assembler text. No section is
    // pushed for it, and cbeProcEnd accordingly returns before its pop.
    if (proc->procFlags & pfNaked) {
        // The body goes into the code section; on ELF it then leaves gcc in
        // the section it was in.
        std::string name = cbeAsmName(proc);
        bool elf = coreObjFormatElf();
        cbeEmitLine(elf ? "__asm__( \".pushsection .text\" );" : "__asm__( \".text\" );", zqFalse);
        cbeEmitLine("__asm__( \".globl " + name + "\" );", zqFalse);
        cbeEmitLine("__asm__( \"" + name + ":\" );", zqFalse);
        return;
    }
    cbeSectionPush();
    // Locals changed between setjmp and longjmp have indeterminate values in C unless they are
    // volatile, and a procedure with a gosubVar relies on such jumps.
    cbe.volatileFrame = proc->proc.ext != nullptr && proc->proc.ext->gosubVar != nullptr;
    // gcc takes an assembler name on a declaration but not on a function definition, so a
    // prototype carries it first.
    if (cbeHasAsmLabel(proc)) cbeEmitLine(cbeProcHeader(proc, 1) + ";", zqFalse);
    std::string header = cbeProcHeader(proc, 0);
    cbeEmitLine(header, zqFalse);
    const CbeSection &body = cbe.sections[size_t(cbe.current)];
    // The position of the header inside the section text: if the text is 122 characters long after
    // a header of 20, this is 100. cbeProcEnd inserts there, which works because the section only
    // grows at its end in the meantime.
    cbe.procHeaderAt = body.text.size() - header.size() - 2; // before its CR LF
    cbeEmitLine("{", zqFalse);
    cbeIndent();
}

void cbeProcEnd(SymbolRecord *proc, SymbolRecord *, SymbolRecord *) {
    if (proc->procFlags & pfNaked) {
        if (coreOptionGet(optTargetOs) == osLinux) {
            // measured in the code section, where a body that ends in
            // another one (data after its code) leaves it
            if (cbe.asmSections.switched) cbeEmitLine("__asm__( \".text\" );", zqTrue);
            std::string name = cbeAsmName(proc);
            // The size is the distance from the procedure's label to the current position, so this
            // has to follow the whole body.
            cbeEmitLine("__asm__( \".size " + name + ", .-" + name + "\" );", zqTrue);
        }
        if (coreObjFormatElf()) cbeEmitLine("__asm__( \".popsection\" );", zqTrue);
        return;
    }
    cbeUnindent();
    cbeEmitLine("}", zqFalse);
    // Must come before the pop, which moves the text into the parent section, where procHeaderAt
    // would no longer point at the header.
    cbe.sections[size_t(cbe.current)].text.insert(cbe.procHeaderAt, cbeAsmCodeAttribute());
    cbeSectionPop();
    // The mapped expressions and the vregs belong to this procedure alone; the next one reuses the
    // numbers.
    cbeFreeVregExprs();
    irFreeAllVregs();
    cbe.volatileFrame = false;
    cbe.volatileLocals.clear();
    cbeAsmSectionsReset();
}

void cbeScopeBegin(SymbolRecord *) {
    // A section of its own for the block makes cbeSectionPop forget the typedefs written inside
    // it, just as C does at the closing brace.
    cbeSectionPush();
    cbeEmitLine("{", zqTrue);
    cbeIndent();
}

void cbeScopeEnd(SymbolRecord *) {
    cbeUnindent();
    cbeEmitLine("}", zqTrue);
    cbeSectionPop();
}
