// parser-compound-selconst: SELECT CASE AS CONST, one indirect jump through a
// table of labels indexed by the selector. The integer case values of all
// such statements of the module share one sorted table: each SELECT owns the
// slice above its outer one's and gives it back at END SELECT.
#include "parser-compound.h"

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "symb-label.h"
#include "symb-type.h"

constexpr int32_t caseTableCapacity = 8192;
// Case values lie within 8192 below and 8191 above the first of their SELECT:
// stored less the bias (the first value minus 8192) they are below this.
constexpr uint64_t caseValueLimit = 0x4000;

struct CaseValueTable {
    int32_t count;
    uint64_t values[caseTableCapacity]; // per slice ascending, unsigned, unique
    SymbolRecord *labels[caseTableCapacity];
};

static CaseValueTable caseTable;

void caseTableStart() {
    caseTable.count = 0;
}

// Inserts the value into the slice from base, kept sorted; false when the
// table is full or the value is there already.
static bool caseTableInsert(int32_t base, uint64_t value, SymbolRecord *label) {
    if (caseTable.count >= caseTableCapacity) return false;
    int32_t lo = base, hi = caseTable.count;
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        if (caseTable.values[mid] < value) lo = mid + 1;
        else hi = mid;
    }
    if (lo < caseTable.count && caseTable.values[lo] == value) return false;
    for (int32_t i = caseTable.count; i > lo; i--) {
        caseTable.values[i] = caseTable.values[i - 1];
        caseTable.labels[i] = caseTable.labels[i - 1];
    }
    caseTable.values[lo] = value;
    caseTable.labels[lo] = label;
    caseTable.count++;
    return true;
}

// The type the case values are checked against: the selector's own, a
// character of a string read through a pointer as its character type.
static uint32_t valueTypeOf(uint32_t dtype) {
    uint32_t low = typeLow(dtype);
    if (low == btZstring) return btUbyte;
    if (low == btWstring) return uint32_t(core.activeTarget.wcharType);
    return low;
}

// SELECT CASE AS CONST expr (the keywords are taken)
void selectConstBegin() {
    SyntaxNode *outer = blockOpenScope();
    SyntaxNode *expr = exprParse();
    if (expr == nullptr) {
        diagError(9, false, nullptr);
        expr = astMakeIntConst(0, btInteger, nullptr);
    }
    uint32_t low = typeLow(expr->dtype);
    bool character = (low == btZstring || low == btWstring) && expr->kind == nkDeref;
    if (!character && exprTypeClass(expr->dtype) != typeClassInteger) {
        astDiscardTree(expr);
        diagError(24, false, nullptr);
        expr = astMakeIntConst(0, btInteger, nullptr);
    }
    uint32_t valueType = valueTypeOf(expr->dtype);
    if (character) expr->dtype = valueType;
    uint32_t selType = symtabTypeSize(valueType, nullptr) > symtabTypeSize(btUinteger, nullptr)
                           ? uint32_t(btUlongint)
                           : uint32_t(btUinteger);
    if (typeLow(expr->dtype) != selType) {
        SyntaxNode *conv = astMakeConversion(selType, nullptr, expr, 0, nullptr);
        if (conv == nullptr) {
            diagError(24, false, nullptr);
            conv = astMakeIntConst(0, selType, nullptr);
        }
        expr = conv;
    }
    SymbolRecord *exitLabel = blockNewLabel(0);
    SymbolRecord *dispatchLabel = blockNewLabel(0);
    SyntaxNode *decl = nullptr;
    SymbolRecord *temp = blockNewTemp(selType, nullptr, ssCExtern, &decl);
    SyntaxNode *store = astMakeAssign(astMakeVar(temp, 0, selType, nullptr), expr, 0);
    astAddStatement(astMakeLink(decl, store, 0));
    blockJumpTo(dispatchLabel);

    CompoundContext *ctx = compoundPush(kwSelect, 0);
    ctx->select.isConst = zqTrue;
    ctx->select.selector = temp;
    ctx->select.wideSelector = zqFalse;
    ctx->select.caseCount = 0;
    ctx->select.tableBase = caseTable.count;
    ctx->select.elseLabel = nullptr;
    ctx->select.valueType = valueType;
    ctx->select.bias = 0;
    ctx->select.nextLabel = dispatchLabel;
    ctx->select.exitLabel = exitLabel;
    ctx->select.outerScope = outer;
}

// One constant case value, as the 64-bit pattern of its value.
static uint64_t caseConstValue(const CompoundContext *ctx) {
    return uint64_t(exprConstValueOf(exprParse(), ctx->select.valueType));
}

// value [TO value]: every value of the range into the table with the label.
static void selectConstItem(CompoundContext *ctx, SymbolRecord *caseLabel) {
    int32_t base = ctx->select.tableBase;
    uint64_t v = caseConstValue(ctx);
    // The first value of the SELECT fixes the bias; all arithmetic wraps.
    if (caseTable.count == base) ctx->select.bias = v - uint64_t(caseTableCapacity);
    v -= ctx->select.bias;
    uint64_t u = v;
    if (lexerEatToken(kwTo, lfCheckSuffix) != zqFalse) {
        u = caseConstValue(ctx) - ctx->select.bias;
        if (u < v) {
            diagError(323, false, nullptr);
            u = v;
        }
    }
    uint64_t room = uint64_t(caseTableCapacity - caseTable.count);
    if (v >= caseValueLimit || u >= caseValueLimit || u - v + 1 > room) {
        diagError(69, false, nullptr);
        return;
    }
    for (uint64_t value = v; value <= u; value++) {
        if (!caseTableInsert(base, value, caseLabel)) {
            diagError(caseTable.count >= caseTableCapacity ? 287 : 4, false, nullptr);
            return;
        }
    }
}

// CASE value [TO value] [, ...] | CASE ELSE
void selectConstCase(CompoundContext *ctx) {
    lexerAdvance(lfCheckSuffix);
    blockCloseScope(ctx);
    if (ctx->select.caseCount > 0) blockJumpTo(ctx->select.exitLabel);
    if (lexerTokenId(lfNone) == kwElse) {
        lexerAdvance(lfCheckSuffix);
        ctx->select.elseLabel = blockNewLabel(lcfDefine);
        blockPlaceLabel(ctx->select.elseLabel);
        ctx->scope = blockOpenScope();
        ctx->select.caseCount = -1;
        return;
    }
    SymbolRecord *caseLabel = blockNewLabel(0);
    do {
        selectConstItem(ctx, caseLabel);
    } while (lexerEatToken(',', lfNone) != zqFalse);
    blockPlaceLabel(caseLabel);
    ctx->scope = blockOpenScope();
    // A CASE after CASE ELSE (error 35) leaves the SELECT marked as past its ELSE.
    if (ctx->select.caseCount >= 0) ctx->select.caseCount++;
}

// END SELECT: the dispatch through the table of this SELECT's slice.
void selectConstEnd(CompoundContext *ctx) {
    lexerAdvance(lfNone);
    lexerAdvance(lfCheckSuffix);
    SymbolRecord *defaultLabel =
        ctx->select.elseLabel != nullptr ? ctx->select.elseLabel : ctx->select.exitLabel;
    blockCloseScope(ctx);
    blockJumpTo(ctx->select.exitLabel);
    blockPlaceLabel(ctx->select.nextLabel);

    // The slice from 0 up: the bias becomes the smallest case value. With no
    // value at all (only CASE ELSE, or every item refused) the table is empty.
    int32_t base = ctx->select.tableBase;
    int32_t count = caseTable.count - base;
    uint64_t bias = 0, span = 0;
    if (count > 0) {
        uint64_t min = caseTable.values[base];
        for (int32_t i = base; i < caseTable.count; i++) caseTable.values[i] -= min;
        span = caseTable.values[caseTable.count - 1];
        bias = ctx->select.bias + min;
    }
    if (span >= uint64_t(caseTableCapacity)) diagError(287, false, nullptr);
    astAddStatement(astComposeJumpTable(ctx->select.selector,
                                        reinterpret_cast<const int64_t *>(caseTable.values + base),
                                        caseTable.labels + base, count, defaultLabel,
                                        int64_t(bias), int64_t(span)));
    caseTable.count = base;
    blockPlaceLabel(ctx->select.exitLabel);
    if (ctx->select.outerScope != nullptr) astCloseScope(ctx->select.outerScope);
    compoundPop(ctx);
}
