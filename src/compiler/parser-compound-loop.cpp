// parser-compound-loop: DO ... LOOP with its condition at the top or the
// bottom, and WHILE ... WEND. Each loop is a start label, one body scope,
// the tests as conditional jumps and an exit label.
#include "parser-compound.h"

#include "ast-areas.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "symb-label.h"

// A DO or LOOP condition; a refused one leaves a NOP in its place.
static void loopTest(SymbolRecord *label, zqbool jumpIfTrue) {
    if (!blockBranchOn(blockCondition(), label, jumpIfTrue)) astAddStatement(astMakeNop());
}

// DO [WHILE | UNTIL expr]
zqbool stmtDo() {
    lexerAdvance(lfCheckSuffix);
    SymbolRecord *startLabel = blockNewLabel(lcfDefine);
    SymbolRecord *exitLabel = blockNewLabel(0);
    blockPlaceLabel(startLabel);
    int32_t id = lexerTokenId(lfNone);
    bool top = id == kwWhile || id == kwUntil;
    SymbolRecord *continueLabel = startLabel;
    if (top) {
        lexerAdvance(lfCheckSuffix);
        loopTest(exitLabel, id == kwUntil ? zqTrue : zqFalse);
    } else {
        continueLabel = blockNewLabel(0);
    }
    CompoundContext *ctx = compoundPush(kwDo, camExecutable);
    ctx->doLoop.topCondition = top ? zqTrue : zqFalse;
    ctx->doLoop.startLabel = startLabel;
    ctx->doLoop.continueLabel = continueLabel;
    ctx->doLoop.exitLabel = exitLabel;
    ctx->scope = blockOpenScope();
    return zqTrue;
}

// LOOP [WHILE | UNTIL expr]
zqbool stmtLoop() {
    CompoundContext *ctx = compoundTop(kwDo, zqTrue);
    if (ctx == nullptr) {
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    int32_t id = lexerTokenId(lfNone);
    bool bottom = id == kwWhile || id == kwUntil;
    if (bottom && ctx->doLoop.topCondition != zqFalse) diagError(17, false, nullptr);
    blockCloseScope(ctx);
    if (ctx->doLoop.continueLabel != ctx->doLoop.startLabel) blockPlaceLabel(ctx->doLoop.continueLabel);
    if (bottom) {
        lexerAdvance(lfCheckSuffix);
        loopTest(ctx->doLoop.startLabel, id == kwWhile ? zqTrue : zqFalse);
    } else {
        blockJumpTo(ctx->doLoop.startLabel);
    }
    blockPlaceLabel(ctx->doLoop.exitLabel);
    compoundPop(ctx);
    return zqTrue;
}

// WHILE expr
zqbool stmtWhile() {
    lexerAdvance(lfCheckSuffix);
    SymbolRecord *startLabel = blockNewLabel(lcfDefine);
    SymbolRecord *exitLabel = blockNewLabel(0);
    blockPlaceLabel(startLabel);
    blockBranchOn(blockCondition(), exitLabel, zqFalse);
    CompoundContext *ctx = compoundPush(kwWhile, camExecutable);
    ctx->whileLoop.startLabel = startLabel;
    ctx->whileLoop.exitLabel = exitLabel;
    ctx->scope = blockOpenScope();
    return zqTrue;
}

// WEND
zqbool stmtWend() {
    CompoundContext *ctx = compoundTop(kwWhile, zqTrue);
    if (ctx == nullptr) {
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    blockCloseScope(ctx);
    blockJumpTo(ctx->whileLoop.startLabel);
    blockPlaceLabel(ctx->whileLoop.exitLabel);
    compoundPop(ctx);
    return zqTrue;
}
