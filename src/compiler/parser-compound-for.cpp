// parser-compound-for: FOR counter [AS type] = start TO limit [STEP step]
// ... NEXT [counter [, counter ...]]. Constant operands stay in the context
// so the tests compare against immediates; a variable step decides the
// direction at run time through a hidden sign variable; a counter of a
// structure type is driven by its operators "for", "step" and "next".
#include "parser-compound.h"

#include <cstdint>
#include <string>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "parser-decl-var.h"
#include "symb-label.h"
#include "symb-lookup.h"
#include "symb-overload.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb-udt.h"
#include "symb-var.h"

// ---- operands and temporaries ----

static SyntaxNode *varOf(SymbolRecord *sym) {
    return astMakeVar(sym, 0, sym->type, sym->subtype);
}

// The operand as a tree: its variable, or its constant.
static SyntaxNode *operandValue(const ForOperand &op, SymbolRecord *subtype) {
    if (op.sym != nullptr) return varOf(op.sym);
    return astMakeConstFromValue(&op.value, op.dtype, subtype);
}

// The constant expression converted to dtype into out; false after error 24
// (out then holds 0).
static bool takeConstant(SyntaxNode *expr, uint32_t dtype, SymbolRecord *subtype, ConstValue *out) {
    out->intValue = 0;
    SyntaxNode *conv = astMakeConversion(dtype, subtype, expr, 0, nullptr);
    if (conv == nullptr || conv->kind != nkConst) {
        astDiscardTree(conv);
        diagError(24, false, nullptr);
        return false;
    }
    if (exprTypeClass(dtype) == typeClassFloat) out->floatValue = astConstGetDouble(conv);
    else out->intValue = astConstInt64Value(conv);
    astDiscardTree(conv);
    return true;
}

static bool isConstant(const SyntaxNode *expr) {
    return expr != nullptr && expr->kind == nkConst;
}

// A temporary of the loop, declared in the loop's outer scope when the
// dialect has scope blocks, else at the procedure start.
static SymbolRecord *forMakeTemp(uint32_t dtype, SymbolRecord *subtype, SyntaxNode **decl) {
    uint32_t status = typeLow(dtype) == btStruct ? 0u : uint32_t(ssCExtern);
    return blockNewTemp(dtype, subtype, status, decl);
}

// A temporary holding expr.
static SymbolRecord *forMakeTempAssigned(uint32_t dtype, SymbolRecord *subtype, SyntaxNode *expr) {
    SyntaxNode *decl = nullptr;
    SymbolRecord *temp = forMakeTemp(dtype, subtype, &decl);
    SyntaxNode *store = astMakeAssign(varOf(temp), expr, 0);
    if (store == nullptr) {
        if (typeLow(dtype) == btStruct) diagError(24, false, nullptr);
        else diagError(198, false, "let");
    }
    astAddStatement(astMakeLink(decl, store, 0));
    return temp;
}

// The initialiser that follows, assigned to the variable (a counter this FOR
// declares, or a temporary of a structure with a constructor); error 9 when
// there is none, 24 when it cannot be assigned.
static SyntaxNode *initialiserFor(SymbolRecord *target) {
    SyntaxNode *ini = varInitParse(target, 0, typeNone, nullptr);
    if (ini == nullptr) {
        diagError(9, false, nullptr);
        return nullptr;
    }
    SyntaxNode *store = astInitListAssignVar(target, ini, zqFalse, 0);
    if (store == nullptr) diagError(24, false, nullptr);
    return store;
}

// A temporary of the counter's structure built by the initialiser that follows.
static SymbolRecord *forMakeTempInitialised(SymbolRecord *counter) {
    SyntaxNode *decl = nullptr;
    SymbolRecord *temp = blockNewTemp(counter->type, counter->subtype, ssCExtern, &decl);
    astAddStatement(astMakeLink(decl, initialiserFor(temp), 0));
    return temp;
}

static SyntaxNode *exprOrConst(int64_t value) {
    SyntaxNode *expr = exprParse();
    if (expr == nullptr) {
        diagError(9, false, nullptr);
        expr = astMakeIntConst(value, btInteger, nullptr);
    }
    return expr;
}

// ---- the operators of a structure counter ----

// The call of the counter's operator "for", "step" or "next" with the
// arguments given (null: none), or null after its error.
static SyntaxNode *forCallOperator(SymbolRecord *udt, int32_t op, SymbolRecord *counter,
                                   SyntaxNode *second, SyntaxNode *third, bool hasStep) {
    const char *name = astOperatorTable[op].overloadName;
    SymbolRecord *head = symtabFindOpOverloads(udt, op);
    if (head == nullptr) {
        diagError(198, false, name);
        astDiscardTree(second);
        astDiscardTree(third);
        return nullptr;
    }
    ArgNode args[2] = {{second, amAsWritten, nullptr}, {third, amAsWritten, nullptr}};
    int32_t count = second != nullptr ? (third != nullptr ? 2 : 1) : 0;
    if (count == 2) args[0].next = &args[1];
    ErrorId err = 0;
    SymbolRecord *proc = symtabFindClosestOverload(head, count, count > 0 ? args : nullptr, &err, 0);
    if (proc == nullptr) {
        if (err != 0) {
            diagError(err, false, nullptr);
        } else {
            std::string text = std::string(name) + " (with" + (hasStep ? "" : "out") + " step)";
            diagError(198, false, text.c_str());
        }
    } else if (symtabIsVisibleHere(proc) == zqFalse) {
        diagError(202, false, symtabProcDisplayName(proc));
        proc = nullptr;
    }
    if (proc == nullptr) {
        astDiscardTree(second);
        astDiscardTree(third);
        return nullptr;
    }
    return astCallProcWith(proc, varOf(counter), second, third);
}

// ---- the counter ----

// Counter flags while FOR is parsed.
enum ForCounterFlags : int32_t {
    fcfUdt = 0x1,
    fcfUdtCtor = 0x2,
    fcfDeclared = 0x4,
};

static SymbolRecord *integerTemp() {
    SyntaxNode *decl = nullptr;
    SymbolRecord *temp = blockNewTemp(btInteger, nullptr, ssCExtern, &decl);
    astAddStatement(decl);
    return temp;
}

// The variable a FOR or NEXT names: a name, or a member of the WITH object.
// A constant's name is no counter (error 52): it is skipped, and null.
static SyntaxNode *counterTarget() {
    SymbolRecord *qualifier = nullptr;
    LookupResult *chain = nullptr;
    if (lexerTokenId(lfNone) != '.') chain = identLookupQualified(&qualifier, qlfExpression);
    bool constant = false;
    for (LookupResult *r = chain; r != nullptr; r = r->next) {
        if (r->symbol == nullptr) continue;
        if (r->symbol->symClass == scVariable) return exprForCounterTarget(chain, zqTrue);
        if (r->symbol->symClass == scConstant) constant = true;
    }
    if (constant) {
        diagError(52, true, nullptr);
        lexerAdvance(lfCheckSuffixDialect);
        return nullptr;
    }
    return exprForCounterTarget(chain, zqTrue);
}

// The counter variable at the current token, or null after its error.
static SymbolRecord *parseCounter(int32_t *flags) {
    int32_t next = lexerLookaheadId(1, lfNone);
    if (next == kwAs) {
        SymbolRecord *sym = declDimList(0, zqFalse, lexerTokenId(lfNone), zqTrue);
        if (sym == nullptr) {
            parseRecoverTo(tkEq, zqFalse, lfNone, zqFalse);
            return nullptr;
        }
        *flags |= fcfDeclared;
        return sym;
    }
    if (next == '(') {
        diagError(52, true, nullptr);
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        return nullptr;
    }
    SyntaxNode *target = counterTarget();
    if (target == nullptr) {
        diagError(14, false, nullptr);
        return nullptr;
    }
    SymbolRecord *sym = target->kind == nkVar ? target->sym : nullptr;
    astDiscardTree(target);
    if (sym == nullptr || sym->symClass != scVariable) {
        diagError(52, true, nullptr);
        return nullptr;
    }
    return sym;
}

// Whether the counter's type can drive a loop (errors 20 and 52 when not).
static bool counterTypeOk(const SymbolRecord *counter, int32_t *flags) {
    uint32_t low = typeLow(counter->type);
    if (low == btBoolean) {
        diagError(20, true, nullptr);
        return false;
    }
    if (typePtrDepth(low) > 0 || (low >= btByte && low <= btDouble)) return true;
    if (low == btStruct) {
        *flags |= fcfUdt;
        if (symtabTypeHasCtor(counter->type, counter->subtype) != zqFalse) *flags |= fcfUdtCtor;
        return true;
    }
    diagError(52, true, nullptr);
    return false;
}

// ---- warning 45 ----

// The limits a counter of each sized integer kind cannot pass.
struct ForLimitRow {
    int32_t sizedIndex;
    int64_t top;    // step not negative: warn at or above (ULONGINT: all bits set)
    int64_t bottom; // step negative: warn at or below
};

constexpr ForLimitRow forLimitRows[] = {
    {1, INT8_MAX, INT8_MIN},   {2, UINT8_MAX, 0},          {3, INT16_MAX, INT16_MIN},
    {4, UINT16_MAX, 0},        {5, INT32_MAX, INT32_MIN},  {6, UINT32_MAX, 0},
    {7, INT64_MAX, INT64_MIN}, {8, -1, 0},
};

static void checkLimitReachable(const CompoundContext *ctx) {
    const ForOperand &limit = ctx->forLoop.limit, &sign = ctx->forLoop.stepSign;
    if (limit.sym != nullptr || sign.sym != nullptr) return;
    int32_t index = symtabTypeRow(ctx->forLoop.counter.dtype)->sizedIndex;
    int64_t l = limit.value.intValue;
    bool up = sign.value.intValue != 0;
    for (const ForLimitRow &row : forLimitRows) {
        if (row.sizedIndex != index) continue;
        bool stuck = up ? (index == 8 ? l == -1 : l >= row.top) : l <= row.bottom;
        if (stuck) diagWarning(45, nullptr, 0, nullptr);
        return;
    }
}

// ---- FOR ----

// Whether a constant start lies on the near side of a constant limit, both
// in the counter's type.
static bool startReachesLimit(const ForOperand &start, const ForOperand &limit, bool up) {
    uint32_t dtype = start.dtype;
    if (exprTypeClass(dtype) == typeClassFloat) {
        double a = start.value.floatValue, b = limit.value.floatValue;
        return up ? a <= b : a >= b;
    }
    if (symtabTypeRow(dtype)->isSigned == zqFalse) {
        uint64_t a = uint64_t(start.value.intValue), b = uint64_t(limit.value.intValue);
        return up ? a <= b : a >= b;
    }
    int64_t a = start.value.intValue, b = limit.value.intValue;
    return up ? a <= b : a >= b;
}

// The start value after '='.
static bool parseStart(CompoundContext *ctx, SymbolRecord *counter, int32_t flags) {
    if ((flags & (fcfUdtCtor | fcfDeclared)) == (fcfUdtCtor | fcfDeclared)) {
        astAddStatement(initialiserFor(counter));
        return false;
    }
    SyntaxNode *expr = exprOrConst(0);
    bool isConst = false;
    if ((flags & fcfUdt) == 0 && isConstant(expr)) {
        ConstValue value;
        if (!takeConstant(expr, counter->type, counter->subtype, &value)) value.intValue = 0;
        ctx->forLoop.counter.value = value;
        expr = astMakeConstFromValue(&value, ctx->forLoop.counter.dtype, counter->subtype);
        isConst = true;
    }
    SyntaxNode *store = astMakeAssign(varOf(counter), expr, 0);
    if (store == nullptr) {
        if ((flags & fcfUdt) != 0) diagError(24, false, nullptr);
        else diagError(198, false, "let");
    }
    astAddStatement(store);
    return isConst;
}

// The limit after TO.
static bool parseLimit(CompoundContext *ctx, SymbolRecord *counter, int32_t flags) {
    ForOperand &limit = ctx->forLoop.limit;
    limit.dtype = ctx->forLoop.counter.dtype;
    limit.sym = nullptr;
    if ((flags & fcfUdtCtor) != 0) {
        limit.sym = forMakeTempInitialised(counter);
        return false;
    }
    SyntaxNode *expr = exprOrConst(0);
    if ((flags & fcfUdt) == 0 && isConstant(expr)) {
        if (!takeConstant(expr, counter->type, counter->subtype, &limit.value)) limit.value.intValue = 0;
        return true;
    }
    limit.sym = forMakeTempAssigned(counter->type, counter->subtype, expr);
    return false;
}

// The step after STEP (or 1) and the sign of the step.
static bool parseStep(CompoundContext *ctx, SymbolRecord *counter, int32_t flags) {
    ForOperand &step = ctx->forLoop.step, &sign = ctx->forLoop.stepSign;
    bool hasStep = ctx->forLoop.hasStep != zqFalse;
    sign.sym = nullptr;
    sign.dtype = btInteger;
    sign.value.intValue = -1;
    step.sym = nullptr;
    step.dtype = ctx->forLoop.counter.dtype;
    step.value.intValue = 0;
    if ((flags & fcfUdt) != 0) {
        if (hasStep && (flags & fcfUdtCtor) != 0) step.sym = forMakeTempInitialised(counter);
        else if (hasStep) step.sym = forMakeTempAssigned(counter->type, counter->subtype, exprOrConst(1));
        return false;
    }
    SyntaxNode *expr = hasStep ? exprOrConst(1) : astMakeIntConst(1, btInteger, nullptr);
    uint32_t work = symtabTypeRow(expr->dtype)->isSigned != zqFalse
                        ? symtabToSignedType(ctx->forLoop.counter.dtype)
                        : symtabToUnsignedType(ctx->forLoop.counter.dtype);
    work = typeLow(work);
    bool workSigned = symtabTypeRow(work)->isSigned != zqFalse;
    step.dtype = work;
    bool isConst = isConstant(expr);
    if (isConst) {
        bool negative = !astConstIsNonNegative(expr);
        if (!takeConstant(expr, work, nullptr, &step.value)) step.value.intValue = 0;
        sign.value.intValue = negative && workSigned ? 0 : -1;
    } else {
        step.sym = forMakeTempAssigned(work, nullptr, expr);
    }
    if (!workSigned || isConst) return isConst;
    // A signed step known only at run time: its sign in a variable.
    SyntaxNode *decl = nullptr;
    sign.sym = forMakeTemp(btInteger, nullptr, &decl);
    SyntaxNode *test = astMakeBinOp(opGe, varOf(step.sym), astZeroValueFor(work, nullptr), nullptr, 0);
    if (test == nullptr) {
        diagError(24, false, nullptr);
        test = astMakeIntConst(0, btInteger, nullptr);
    }
    astAddStatement(astMakeLink(decl, astMakeAssign(varOf(sign.sym), test, 0), 0));
    return false;
}

// FOR counter [AS type] = start TO limit [STEP step]
zqbool stmtFor() {
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *outer = blockOpenScope();
    int32_t flags = 0;
    SymbolRecord *counter = parseCounter(&flags);
    if (counter != nullptr && (counter->type & (1u << typeConstShift)) != 0)
        diagError(119, false, nullptr);
    if (counter != nullptr && !counterTypeOk(counter, &flags)) counter = nullptr;
    if (counter == nullptr) {
        flags = 0;
        counter = integerTemp();
    }

    CompoundContext *ctx = compoundPush(kwFor, camExecutable);
    ctx->forLoop.outerScope = outer;
    ctx->forLoop.udt = (flags & fcfUdt) != 0 ? counter->subtype : nullptr;
    ctx->forLoop.counter.sym = counter;
    ctx->forLoop.counter.dtype = typeLow(counter->type);
    ctx->forLoop.counter.value.intValue = 0;
    int32_t constants = 0;

    if (lexerEatToken(tkEq, lfNone) == zqFalse && lexerEatToken(tkImplies, lfNone) == zqFalse)
        diagError(10, false, nullptr);
    if (parseStart(ctx, counter, flags)) constants++;
    if (lexerEatToken(kwTo, lfCheckSuffix) == zqFalse) diagError(12, false, nullptr);
    if (parseLimit(ctx, counter, flags)) constants++;
    ctx->forLoop.hasStep = lexerEatToken(kwStep, lfCheckSuffix);
    if (parseStep(ctx, counter, flags)) constants++;

    ctx->forLoop.testLabel = blockNewLabel(0);
    ctx->forLoop.continueLabel = blockNewLabel(0);
    ctx->forLoop.exitLabel = blockNewLabel(0);
    if (ctx->forLoop.udt != nullptr) {
        SyntaxNode *stepArg = ctx->forLoop.hasStep != zqFalse ? varOf(ctx->forLoop.step.sym) : nullptr;
        astAddStatement(forCallOperator(ctx->forLoop.udt, opFor, counter, stepArg, nullptr,
                                        ctx->forLoop.hasStep != zqFalse));
    } else {
        checkLimitReachable(ctx);
    }

    // With every operand constant the first test is decided here.
    if (constants == 3) {
        bool up = ctx->forLoop.stepSign.value.intValue != 0;
        if (!startReachesLimit(ctx->forLoop.counter, ctx->forLoop.limit, up))
            blockJumpTo(ctx->forLoop.exitLabel);
    } else {
        blockJumpTo(ctx->forLoop.testLabel);
    }

    ctx->forLoop.topLabel = blockNewLabel(lcfDefine);
    blockPlaceLabel(ctx->forLoop.topLabel);
    ctx->scope = blockOpenScope();
    return zqTrue;
}

// ---- NEXT ----

// A compare-and-jump to label; error 198 with the operator's name when it
// cannot be built.
static void jumpWhen(int32_t op, SyntaxNode *left, SyntaxNode *right, SymbolRecord *label) {
    SyntaxNode *test = astMakeBinOp(op, left, right, label, 0);
    if (test == nullptr) diagError(198, false, astOperatorTable[op].overloadName);
    astAddStatement(test);
}

// counter += step, the step scaled by the pointee size for a pointer counter.
static SyntaxNode *stepIncrement(const CompoundContext *ctx) {
    const ForOperand &counter = ctx->forLoop.counter, &step = ctx->forLoop.step;
    SymbolRecord *counterSym = counter.sym;
    SyntaxNode *amount = operandValue(step, nullptr);
    if (typePtrDepth(counter.dtype) > 0) {
        int64_t size = symtabPointeeSize(counterSym->type, counterSym->subtype);
        if (size <= 0) {
            diagError(71, false, nullptr);
            size = 1;
        }
        if (step.sym == nullptr) {
            astDiscardTree(amount);
            amount = astMakeIntConst(step.value.intValue * size, step.dtype, nullptr);
        } else {
            amount = astMakeBinOp(opMul, astMakeConversion(btInteger, nullptr, amount, 0, nullptr),
                                  astMakeIntConst(size, btInteger, nullptr), nullptr, 0);
        }
    }
    return astMakeSelfBinOp(opAddSelf, varOf(counterSym), amount, nullptr, 0);
}

// The end of one loop: the step and the test that jumps back to the top.
static void forCloseLoop(CompoundContext *ctx) {
    blockCloseScope(ctx);
    blockPlaceLabel(ctx->forLoop.continueLabel);
    SymbolRecord *counter = ctx->forLoop.counter.sym;
    SymbolRecord *subtype = counter->subtype;
    bool hasStep = ctx->forLoop.hasStep != zqFalse;
    if (ctx->forLoop.udt != nullptr) {
        SymbolRecord *udt = ctx->forLoop.udt;
        astAddStatement(forCallOperator(udt, opStep, counter, hasStep ? varOf(ctx->forLoop.step.sym) : nullptr,
                                        nullptr, hasStep));
        blockPlaceLabel(ctx->forLoop.testLabel);
        SyntaxNode *more = forCallOperator(udt, opNext, counter, varOf(ctx->forLoop.limit.sym),
                                           hasStep ? varOf(ctx->forLoop.step.sym) : nullptr, hasStep);
        if (more != nullptr) {
            SyntaxNode *zero = astZeroValueFor(more->dtype, more->subtype);
            jumpWhen(opNe, more, zero, ctx->forLoop.topLabel);
        }
    } else {
        SyntaxNode *bump = stepIncrement(ctx);
        if (bump == nullptr) diagError(198, false, "+=");
        astAddStatement(bump);
        blockPlaceLabel(ctx->forLoop.testLabel);
        const ForOperand &limit = ctx->forLoop.limit, &sign = ctx->forLoop.stepSign;
        if (sign.sym != nullptr) {
            SymbolRecord *upward = blockNewLabel(0);
            jumpWhen(opNe, varOf(sign.sym), astMakeIntConst(0, btInteger, nullptr), upward);
            jumpWhen(opGe, varOf(counter), operandValue(limit, subtype), ctx->forLoop.topLabel);
            blockJumpTo(ctx->forLoop.exitLabel);
            blockPlaceLabel(upward);
            jumpWhen(opLe, varOf(counter), operandValue(limit, subtype), ctx->forLoop.topLabel);
        } else {
            int32_t op = sign.value.intValue != 0 ? opLe : opGe;
            jumpWhen(op, varOf(counter), operandValue(limit, subtype), ctx->forLoop.topLabel);
        }
    }
    blockPlaceLabel(ctx->forLoop.exitLabel);
    if (ctx->forLoop.outerScope != nullptr) astCloseScope(ctx->forLoop.outerScope);
}

// NEXT [counter [, counter ...]]
zqbool stmtNext() {
    // The first loop is checked while NEXT is the token the errors name.
    CompoundContext *ctx = compoundTop(kwFor, zqTrue);
    lexerAdvance(lfCheckSuffix);
    for (;;) {
        if (ctx == nullptr) {
            parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
            return zqTrue;
        }
        forCloseLoop(ctx);
        int32_t tokenClass = lexerTokenClass(lfNone);
        if (tokenClass != tcIdentifier && tokenClass != tcSharedKeyword) {
            compoundPop(ctx);
            return zqTrue;
        }
        SyntaxNode *named = counterTarget();
        if (named == nullptr) {
            diagError(14, false, nullptr);
        } else {
            if (named->kind != nkVar || named->sym != ctx->forLoop.counter.sym) diagError(283, false, nullptr);
            if ((core.optionValues.warnFlags & wfNext) != 0 && named->sym != nullptr)
                diagWarning(26, named->sym->id, 0, nullptr);
            astDiscardTree(named);
        }
        compoundPop(ctx);
        if (lexerEatToken(',', lfNone) == zqFalse) return zqTrue;
        ctx = compoundTop(kwFor, zqTrue);
    }
}
