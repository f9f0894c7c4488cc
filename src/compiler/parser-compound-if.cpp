// parser-compound-if: IF ... THEN in its one-line and block forms, ELSEIF,
// ELSE and END IF. Each branch body has a scope of its own; a false
// condition jumps to the next branch.
#include "parser-compound.h"

#include "ast-areas.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "symb-label.h"

// A line number after THEN or ELSE: a jump to its label (made when not there yet).
static bool jumpToLineNumber() {
    if (lexerTokenClass(lfNone) != tcNumber) return false;
    SymbolRecord *label = symtabCreateLabel(lexerTokenText(), lcfGenAlias);
    lexerAdvance(lfNone);
    blockJumpTo(label);
    return true;
}

// The rest of a one-line IF, from the statement after THEN (or GOTO).
static void ifOneLine(CompoundContext *ctx) {
    if (!jumpToLineNumber()) stmtListParse();
    compoundCloseInner(ctx);
    SymbolRecord *endLabel = ctx->ifBlock.nextLabel;
    if (lexerTokenId(lfNone) == kwElse) {
        lexerAdvance(lfCheckSuffix);
        blockCloseScope(ctx);
        blockJumpTo(ctx->ifBlock.endLabel);
        blockPlaceLabel(ctx->ifBlock.nextLabel);
        if (!jumpToLineNumber()) {
            ctx->scope = blockOpenScope();
            stmtListParse();
            compoundCloseInner(ctx);
        }
        endLabel = ctx->ifBlock.endLabel;
    }
    blockPlaceLabel(endLabel);
    // A trailing END IF on the same line is taken and ignored.
    if (lexerTokenId(lfNone) == kwEnd && lexerLookaheadId(1, lfNone) == kwIf) {
        lexerAdvance(lfNone);
        lexerAdvance(lfCheckSuffix);
    } else {
        lexerEatToken(kwEndif, lfCheckSuffix);
    }
    blockCloseScope(ctx);
    compoundPop(ctx);
}

// IF expr THEN <eol> | IF expr THEN statements [ELSE statements] | IF expr GOTO label
zqbool stmtIf() {
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *cond = blockCondition();
    SymbolRecord *endLabel = blockNewLabel(0);
    SymbolRecord *nextLabel = blockNewLabel(0);
    blockBranchOn(cond, nextLabel, zqFalse);
    CompoundContext *ctx = compoundPush(kwIf, camExecutable);
    ctx->ifBlock.nextLabel = nextLabel;
    ctx->ifBlock.endLabel = endLabel;
    ctx->ifBlock.elseCount = 0;
    if (lexerTokenId(lfNone) == kwGoto) {
        ctx->ifBlock.singleLine = zqTrue;
        ifOneLine(ctx);
        return zqTrue;
    }
    if (lexerEatToken(kwThen, lfCheckSuffix) == zqFalse) diagError(31, false, nullptr);
    int32_t id = lexerTokenId(lfNone);
    bool block = id == tkEol || id == tkEof || id == tkComment;
    if (id == tkStatementSep || id == tkRem) block = core.optionValues.dialect != dlQb;
    ctx->scope = blockOpenScope();
    ctx->ifBlock.singleLine = block ? zqFalse : zqTrue;
    if (!block) ifOneLine(ctx);
    return zqTrue;
}

// ELSE [statements] | ELSEIF expr THEN [statements]
zqbool stmtElse() {
    bool isElseIf = lexerTokenId(lfNone) == kwElseif;
    CompoundContext *ctx = compoundTop(kwIf, zqFalse);
    if (ctx == nullptr) {
        diagError(isElseIf ? 116 : 117, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    // A one-line IF takes its own ELSE.
    if (ctx->ifBlock.singleLine != zqFalse) return zqTrue;
    if (ctx->ifBlock.elseCount != 0) diagError(32, false, nullptr);
    blockCloseScope(ctx);
    if (isElseIf) {
        lexerAdvance(lfCheckSuffix);
        blockJumpTo(ctx->ifBlock.endLabel);
        blockPlaceLabel(ctx->ifBlock.nextLabel);
        ctx->ifBlock.nextLabel = blockNewLabel(0);
        SyntaxNode *cond = blockCondition();
        if (lexerEatToken(kwThen, lfCheckSuffix) == zqFalse) diagError(31, false, nullptr);
        blockBranchOn(cond, ctx->ifBlock.nextLabel, zqFalse);
    } else {
        ctx->ifBlock.elseCount++;
        lexerAdvance(lfCheckSuffix);
        if (lexerTokenId(lfNone) == kwIf) diagWarning(32, nullptr, 0, nullptr);
        blockJumpTo(ctx->ifBlock.endLabel);
        blockPlaceLabel(ctx->ifBlock.nextLabel);
        ctx->ifBlock.nextLabel = nullptr;
    }
    ctx->scope = blockOpenScope();
    stmtListParse();
    return zqTrue;
}

// END IF | ENDIF
zqbool stmtEndIf() {
    CompoundContext *ctx = compoundTop(kwIf, zqTrue);
    if (ctx == nullptr) {
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    if (ctx->ifBlock.singleLine != zqFalse) return zqTrue;
    if (lexerTokenId(lfNone) == kwEnd) lexerAdvance(lfNone);
    lexerAdvance(lfCheckSuffix);
    blockCloseScope(ctx);
    blockPlaceLabel(ctx->ifBlock.nextLabel);
    blockPlaceLabel(ctx->ifBlock.endLabel);
    compoundPop(ctx);
    return zqTrue;
}
