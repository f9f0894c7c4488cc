// parser-compound-select: SELECT CASE, its CASE statements (values, ranges
// a TO b, IS relop value, CASE ELSE) and END SELECT. The selector is held in
// a variable and every CASE becomes a chain of compare-and-jump tests.
#include "parser-compound.h"

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "hlp.h"
#include "lex.h"
#include "symb-label.h"
#include "symb-type.h"

// One comma-separated item of a CASE statement.
struct CaseItem {
    int32_t state;      // 0 single value, 1 range, 2 IS relop
    // Ignored when state is 1: a range is tested with opLt and then opLe or opGt.
    int32_t op;         // OperatorCode of the comparison
    SyntaxNode *first;
    SyntaxNode *second; // upper bound of a range
};

// The items of the CASE statement being compiled.
constexpr int32_t caseItemCapacity = 1024;

// stmtCase fills entries from top upward and puts top back when its tests are emitted, so entries
// below top are never overwritten.
struct CaseItemStack {
    CaseItem items[caseItemCapacity];
    int32_t top;
};

static CaseItemStack caseItems;

void caseItemsStart() {
    caseItems.top = 0;
}

// ---- SELECT CASE expr ----

// The selector read as a value.
static SyntaxNode *selectorValue(const CompoundContext *ctx) {
    // New nodes are built on every call, since each test hands its operand to astMakeBinOp and
    // needs one of its own.
    SymbolRecord *sel = ctx->select.selector;
    SyntaxNode *var = astMakeVar(sel, 0, sel->type, sel->subtype);
    if (ctx->select.wideSelector == zqFalse) return var;
    return astMakeDeref(var, btWstring, nullptr, 0);
}

// A plain variable the tests may read again and again.
static bool isPlainVar(const SyntaxNode *node) {
    // selectorValue rebuilds the variable from its symbol alone, so a node with a nonzero
    // payload[0] or another type must be refused here: it would be read back differently.
    return node != nullptr && node->kind == nkVar && node->sym != nullptr &&
           node->sym->symClass == scVariable && node->payload[0] == 0 &&
           typeLow(node->dtype) == typeLow(node->sym->type);
}

// The variable holding the selector; its set-up is appended.
static SymbolRecord *selectorVariable(SyntaxNode *expr, zqbool *wide) {
    *wide = zqFalse;
    SyntaxNode *value = astLinkValueNode(expr);
    // A plain variable is not copied: the tests read it directly, and only what remains of the
    // expression without its value is added as a statement.
    if (isPlainVar(value)) {
        SymbolRecord *sel = value->sym;
        astAddStatement(astDropLinkValue(expr));
        return sel;
    }
    uint32_t low = typeLow(expr->dtype);
    SyntaxNode *decl = nullptr;
    SymbolRecord *temp;
    SyntaxNode *store;
    // The wide string temporary is a pointer, which is why wide is set and selectorValue
    // dereferences it.
    if (low == btWstring) {
        temp = blockNewTemp(btWstring + typePtrLevel, nullptr, ssEmitted, &decl);
        store = astComposeWstrTempCopy(temp, expr, assignInit);
        *wide = zqTrue;
    } else {
        // Zero-terminated and fixed-length strings are held as btString without a subtype; other
        // types keep their own.
        uint32_t dtype = low == btZstring || low == btFixString ? uint32_t(btString) : expr->dtype;
        SymbolRecord *subtype = low == btZstring || low == btFixString ? nullptr : expr->subtype;
        temp = blockNewTemp(dtype, subtype, typeLow(dtype) == btString ? 0u : uint32_t(ssCExtern), &decl);
        store = astMakeAssign(astMakeVar(temp, 0, temp->type, temp->subtype), expr, 0);
    }
    if (store == nullptr) diagError(24, false, nullptr);
    // The declaration comes before the store. decl is null when blockNewTemp has already put it at
    // the start of the procedure.
    astAddStatement(astMakeLink(decl, store, 0));
    return temp;
}

// SELECT CASE [AS CONST] expr
zqbool stmtSelect() {
    lexerAdvance(lfCheckSuffix);
    if (lexerEatToken(kwCase, lfCheckSuffix) == zqFalse) diagError(34, false, nullptr);
    if (lexerTokenId(lfNone) == kwAs) {
        lexerAdvance(lfCheckSuffix);
        if (lexerEatToken(kwConst, lfCheckSuffix) != zqFalse) {
            selectConstBegin();
            return zqTrue;
        }
        diagError(17, false, nullptr);
    }
    // Opened before the selector is parsed, so that its temporary lives until stmtEndSelect closes
    // this scope after the last CASE body.
    SyntaxNode *outer = blockOpenScope();
    SyntaxNode *expr = exprParse();
    if (expr == nullptr) {
        diagError(9, false, nullptr);
        expr = astMakeIntConst(0, btInteger, nullptr);
    }
    // A structure is first tried as a string; if it is still a structure, error 24 is reported and
    // the constant 0 takes its place so that parsing can go on.
    if (typeLow(expr->dtype) == btStruct) {
        astUdtToStringCast(&expr);
        if (typeLow(expr->dtype) == btStruct) {
            diagError(24, false, nullptr);
            astDiscardTree(expr);
            expr = astMakeIntConst(0, btInteger, nullptr);
        }
    }
    SymbolRecord *exitLabel = blockNewLabel(0);
    zqbool wide;
    SymbolRecord *selector = selectorVariable(expr, &wide);
    // The mask 0 makes compoundAllowed refuse statements between SELECT CASE and the first CASE;
    // stmtCase then sets camExecutable.
    CompoundContext *ctx = compoundPush(kwSelect, 0);
    ctx->select.isConst = zqFalse;
    ctx->select.selector = selector;
    ctx->select.wideSelector = wide;
    // Counts the CASE statements so far: 0 before the first, -1 once CASE ELSE was seen.
    ctx->select.caseCount = 0;
    ctx->select.elseLabel = nullptr;
    ctx->select.nextLabel = blockNewLabel(0);
    ctx->select.exitLabel = exitLabel;
    ctx->select.outerScope = outer;
    return zqTrue;
}

// ---- CASE ----

// [IS relop] expr [TO expr]
static void caseParseItem(CaseItem *item, const CompoundContext *ctx) {
    item->op = opEq;
    item->state = 0;
    item->second = nullptr;
    if (lexerTokenId(lfNone) == kwIs) {
        lexerAdvance(lfCheckSuffix);
        item->op = relTokenToOp(lexerTokenId(lfNone));
        item->state = 2;
        lexerAdvance(lfNone);
    }
    item->first = exprParse();
    // A missing value becomes a zero of the selector's type. A wide selector needs btWstring named
    // here, because its variable has a pointer type.
    if (item->first == nullptr) {
        diagError(9, false, nullptr);
        SymbolRecord *sel = ctx->select.selector;
        item->first = ctx->select.wideSelector != zqFalse ? astZeroValueFor(btWstring, nullptr)
                                                          : astZeroValueFor(sel->type, sel->subtype);
    }
    if (lexerTokenId(lfNone) != kwTo) return;
    lexerAdvance(lfCheckSuffix);
    if (item->state == 0) {
        item->state = 1;
        item->second = exprParse();
        if (item->second != nullptr) return;
        diagError(9, false, nullptr);
    } else {
        diagError(17, false, nullptr);
    }
    // Skips to the next comma so that the remaining items are still parsed. The item falls back to
    // testing first alone with its op: "IS > 5 TO 9" tests > 5, and "3 TO" without an upper bound
    // tests = 3.
    parseRecoverTo(',', zqFalse, lfNone, zqFalse);
    item->state = 0;
}

// One compare-and-jump; false when the comparison cannot be built.
static bool caseJump(int32_t op, SyntaxNode *sel, SyntaxNode *value, SymbolRecord *label) {
    SyntaxNode *test = astMakeBinOp(op, sel, value, label, 0);
    if (test == nullptr) return false;
    astAddStatement(test);
    return true;
}

// The tests of one item: on to matchLabel when it matches, to failLabel when
// it does not (the last item only jumps away on a failure).
static bool caseEmitItemTest(CaseItem *item, const CompoundContext *ctx, SymbolRecord *matchLabel,
                             SymbolRecord *failLabel, bool isLast) {
    // For CASE 3 TO 7, 10 and a selector of 8, 8 < 3 and 8 <= 7 both fail, so control runs on to
    // failLabel, placed just before the test for 10. As the last item, 3 TO 7 would instead leave
    // through 8 > 7.
    if (item->state == 1) {
        if (!caseJump(opLt, selectorValue(ctx), item->first, failLabel)) {
            // The upper bound is not yet part of any test, so it has to be discarded here.
            astDiscardTree(item->second);
            return false;
        }
        if (isLast) return caseJump(opGt, selectorValue(ctx), item->second, failLabel);
        return caseJump(opLe, selectorValue(ctx), item->second, matchLabel);
    }
    // The last test is negated so that a match falls through into the body: CASE 10 jumps to
    // failLabel on <>.
    if (isLast) return caseJump(astNegateRelOp(item->op), selectorValue(ctx), item->first, failLabel);
    return caseJump(item->op, selectorValue(ctx), item->first, matchLabel);
}

// CASE item [, item ...] | CASE ELSE
zqbool stmtCase() {
    CompoundContext *ctx = compoundTop(kwSelect, zqFalse);
    if (ctx == nullptr) {
        diagError(118, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    // Only reported: the extra CASE is still compiled, which keeps its body and the END SELECT in
    // step.
    if (ctx->select.caseCount == -1) diagError(35, false, nullptr);
    ctx->allowMask = camExecutable;
    if (ctx->select.isConst != zqFalse) {
        selectConstCase(ctx);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    // Ends the body of the previous CASE; before the first CASE there is no scope and nothing
    // happens.
    blockCloseScope(ctx);
    // The previous body must jump over the coming tests, while its failed tests land on nextLabel,
    // placed here. The first CASE needs neither and uses the nextLabel made by stmtSelect.
    if (ctx->select.caseCount > 0) {
        blockJumpTo(ctx->select.exitLabel);
        blockPlaceLabel(ctx->select.nextLabel);
        ctx->select.nextLabel = blockNewLabel(lcfDefine);
    }
    if (lexerTokenId(lfNone) == kwElse) {
        lexerAdvance(lfCheckSuffix);
        ctx->scope = blockOpenScope();
        ctx->select.caseCount = -1;
        return zqTrue;
    }

    int32_t base = caseItems.top, count = 0;
    for (;;) {
        // At 1024 items the rest of the line is dropped, and the items already parsed are still
        // compiled.
        if (base + count >= caseItemCapacity) {
            diagError(67, false, nullptr);
            parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
            break;
        }
        caseParseItem(&caseItems.items[base + count], ctx);
        count++;
        if (lexerEatToken(',', lfNone) == zqFalse) break;
    }
    caseItems.top = base + count;

    SymbolRecord *matchLabel = blockNewLabel(lcfDefine);
    bool failed = false;
    for (int32_t j = 0; j < count; j++) {
        CaseItem *item = &caseItems.items[base + j];
        bool isLast = j == count - 1;
        // After one item fails to build, the trees of the later items are discarded instead of
        // emitted, so error 24 appears once per CASE.
        if (failed) {
            astDiscardTree(item->first);
            astDiscardTree(item->second);
            continue;
        }
        // Failing the last item leaves this CASE for the next one, or for END SELECT; failing an
        // earlier item only leads to the test after it.
        SymbolRecord *failLabel = isLast ? ctx->select.nextLabel : blockNewLabel(lcfDefine);
        if (!caseEmitItemTest(item, ctx, matchLabel, failLabel, isLast)) {
            diagError(24, true, nullptr);
            failed = true;
        }
        if (!isLast) blockPlaceLabel(failLabel);
    }
    caseItems.top = base;
    // Placed after all tests, so early matches jump here and the last one falls in.
    blockPlaceLabel(matchLabel);
    ctx->scope = blockOpenScope();
    // A CASE after CASE ELSE (error 35) leaves the SELECT marked as past its ELSE.
    if (ctx->select.caseCount >= 0) ctx->select.caseCount++;
    return zqTrue;
}

// ---- END SELECT ----

zqbool stmtEndSelect() {
    CompoundContext *ctx = compoundTop(kwSelect, zqTrue);
    if (ctx == nullptr) {
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    if (ctx->select.caseCount == 0) diagError(34, false, nullptr);
    if (ctx->select.isConst != zqFalse) {
        selectConstEnd(ctx);
        return zqTrue;
    }
    // Steps over END and then SELECT, as the dispatcher only looked ahead.
    lexerAdvance(lfNone);
    lexerAdvance(lfCheckSuffix);
    blockCloseScope(ctx);
    // With no CASE ELSE, a selector that matched nothing arrives here. Both labels stand before
    // the outer scope closes, so every path runs through that closing.
    blockPlaceLabel(ctx->select.nextLabel);
    blockPlaceLabel(ctx->select.exitLabel);
    if (ctx->select.outerScope != nullptr) astCloseScope(ctx->select.outerScope);
    compoundPop(ctx);
    return zqTrue;
}
