// parser: the parser's entry points in their plain form: a file is read
// token by token to its end without building anything, so that the lexer
// and the preprocessor (and with them #include) run over every line.
#include "parser.h"

#include "ast.h"
#include "diag.h"
#include "dynstr.h"
#include "lex.h"
#include "pp.h"
#include "zq-module.h"

[[gnu::weak]] void parseModulesInit() {}
[[gnu::weak]] void parseModulesEnd() {}

[[gnu::weak]] void parseModule() {
    int32_t ifDepthAtStart = ppIfStackDepth;
    while (coreKeepGoing()) {
        int32_t id = lexerTokenId(lfNone);
        if (id == tkEof) break;
        // A comment takes the rest of its line, so its text is never echoed.
        if (stmtCommentSkip(0) != zqFalse) continue;
        // The line text kept for debug information belongs to one line; with
        // no statement to annotate it is dropped at the line's end.
        if (id == tkEol) dynZstrSetLength(&lexerCurrent->lineText, 0);
        lexerAdvance(lfNone);
    }
    if (coreKeepGoing() && ppIfStackDepth != ifDepthAtStart) diagError(290, false, nullptr);
    // Leaving the end of file writes what the -pp echo still holds of the last line.
    if (lexerTokenId(lfNone) == tkEof) lexerAdvance(lfNone);
}

[[gnu::weak]] void parseRecoverTo(int32_t stopToken, zqbool eatStop, int32_t lexFlags, zqbool commaStops) {
    int32_t depth = 0;
    for (;;) {
        int32_t id = lexerTokenId(lexFlags);
        if (id == tkEof || id == tkEol) break;
        if (depth == 0) {
            if (id == stopToken) {
                if (eatStop) lexerAdvance(lexFlags);
                return;
            }
            if (stopToken != tkEol && (id == tkStatementSep || id == tkComment)) break;
            if (commaStops && id == ',') break;
        }
        if (id == '(' || id == '{') depth++;
        else if ((id == ')' || id == '}') && depth > 0) depth--;
        lexerAdvance(lexFlags);
    }
    if (eatStop && stopToken == tkEol && lexerTokenId(lexFlags) == tkEol) lexerAdvance(lexFlags);
}

[[gnu::weak]] LookupResult *identLookupQualified(SymbolRecord **outNamespace, int32_t) {
    if (outNamespace != nullptr) *outNamespace = nullptr;
    return nullptr;
}

[[gnu::weak]] SyntaxNode *exprParse() {
    return nullptr;
}

[[gnu::weak]] int64_t exprConstInteger(SyntaxNode *tree, uint32_t) {
    if (tree == nullptr) {
        diagError(9, false, nullptr);
        return 0;
    }
    if (tree->kind != nkConst) {
        diagError(11, false, nullptr);
        astDiscardTree(tree);
        return 0;
    }
    int64_t value = tree->payload[0];
    astDiscardTree(tree);
    return value;
}

[[gnu::weak]] zqbool stmtCommentSkip(int32_t) {
    int32_t id = lexerTokenId(lfNone);
    if (id != tkComment && id != tkRem) return zqFalse;
    lexerCurrent->ppDepth++;
    lexerSkipRestOfLine();
    lexerCurrent->ppDepth--;
    // The comment counts as taken, so a line holding only a comment leaves
    // no empty line in the -pp output.
    lexerCurrent->prevId = id;
    return zqTrue;
}

[[gnu::weak]] void declTypeOfOperand(uint32_t *dtype, SymbolRecord **subtype, int64_t *length, int32_t *extra) {
    if (dtype != nullptr) *dtype = typeNone;
    if (subtype != nullptr) *subtype = nullptr;
    if (length != nullptr) *length = 0;
    if (extra != nullptr) *extra = 0;
}

[[gnu::weak]] zqbool asmReserveName(const char *) {
    return zqTrue;
}

[[gnu::weak]] zqbool asmReserveGlobalName(const char *) {
    return zqTrue;
}
