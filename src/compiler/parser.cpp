// parser: the per-module start and end of the parser, the loop that reads
// one source file line by line, and the skipping routines every statement
// routine uses after an error. Below them, the plain forms of the other
// parser areas' entry points, which answer "not taken" or build nothing
// until each area is built in its own module.
#include "parser.h"

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "dynstr.h"
#include "lex.h"
#include "list.h"
#include "pp.h"
#include "stack.h"
#include "symb-type.h"
#include "zq-module.h"

// Argument records of the calls being parsed and the targets of one LET(...).
constexpr int32_t argPoolNodes = 128;
constexpr int32_t letTargetNodes = 16;

void parseModulesInit() {
    compoundModuleInit();
    poolListInit(&parser.argPool, argPoolNodes, int32_t(sizeof(CallArg)),
                 plfLinkFree | plfUsedList);
    poolListInit(&parser.letTargets, letTargetNodes, int32_t(sizeof(SyntaxNode *)),
                 plfZeroNodes | plfLinkFree | plfUsedList);
    asmModuleInit();
}

void parseModulesEnd() {
    asmModuleEnd();
    poolListEnd(&parser.letTargets);
    poolListEnd(&parser.argPool);
    compoundModuleEnd();
}

// The current line as a debug marker of op (line begin or line end).
static void addLineMarker(int32_t op) {
    SyntaxNode *marker = op == opDbgLineIni
                             ? astMakeDebugMarker(op, lexerCurrent->line,
                                                  intptr_t(core.inputFile.includedItem))
                             : astMakeDebugMarker(op, 0, 0);
    astAddStatement(marker);
}

// Lines up to the end of file: an optional label, the statements separated
// by ':', an optional comment, the end of line. Every line raises the
// statement counter, so each line shows at most one error of its own.
void parseModule() {
    int32_t ifDepthAtStart = ppIfStackDepth;
    do {
        int32_t id = lexerTokenId(lfNone);
        if (id == tkEol) {
            // An empty line, or the end of a line that held only a comment.
            dynZstrSetLength(&lexerCurrent->lineText, 0);
            lexerAdvance(lfNone);
            if (!coreKeepGoing()) return;
            parser.stmtCounter++;
            continue;
        }
        if (id == tkEof) break;
        if (stmtCommentSkip(lfNone)) {
            if (!coreKeepGoing()) return;
            continue;
        }
        if (!coreKeepGoing()) return;

        addLineMarker(opDbgLineIni);
        stmtLineLabel();
        stmtListParse();
        stmtCommentSkip(lfNone);
        if (!coreKeepGoing()) return;
        if (coreOptionGet(optDebugInfo) && core.includeDepth == 0) parseAnnotateLine();

        id = lexerTokenId(lfNone);
        if (id == tkEol) {
            lexerAdvance(lfNone);
        } else if (id != tkEof) {
            diagError(3, false, nullptr);
            parseRecoverTo(tkEol, zqTrue, lfNone, zqFalse);
        }
        if (!coreKeepGoing()) return;
        addLineMarker(opDbgLineEnd);
        parser.stmtCounter++;
    } while (lexerTokenId(lfNone) != tkEof);

    if (ppIfStackDepth != ifDepthAtStart) diagError(290, false, nullptr);
    // Leaving the end of file writes what the -pp echo still holds of the last line.
    if (lexerTokenId(lfNone) == tkEof) lexerAdvance(lfNone);
    // An included file goes on inside the blocks of the file that included it.
    // The open block is a fault of its own, shown beside an open #IF.
    if (core.includeDepth == 0) {
        parser.stmtCounter++;
        compoundReportUnclosed();
    }
}

// The comment is placed after the line's begin marker, so the listing shows
// the source line before the code made of it.
void parseAnnotateLine() {
    SyntaxNode *proc = astState.astCurProc;
    SyntaxNode *stmt = proc != nullptr ? proc->r : nullptr;
    while (stmt != nullptr && !(stmt->kind == nkDbg && stmt->payload[2] == opDbgLineIni))
        stmt = stmt->prev;
    if (stmt != nullptr) astInsertStatementAfter(astMakeComment(lexerCurrent->lineText.data), stmt);
    dynZstrSetLength(&lexerCurrent->lineText, 0);
}

// Brackets are matched only for ')' and '}', so a stop at ')' skips inner
// pairs; the skip never leaves the line, and stops at ':' or a comment
// unless the stop token is the end of line itself.
void parseRecoverTo(int32_t stopToken, zqbool eatStop, int32_t lexFlags, zqbool commaStops) {
    int32_t depth = 0;
    for (;;) {
        int32_t id = lexerTokenId(lexFlags);
        if (id == tkEof) return;
        bool stop;
        switch (id) {
        case tkEol: stop = true; break;
        case tkStatementSep:
        case tkComment:
        case tkRem: stop = stopToken != tkEol; break;
        case '(':
            stop = stopToken == '(';
            if (!stop) depth++;
            break;
        case '{':
            stop = false;
            depth++;
            break;
        case ')':
        case '}':
            if (depth > 0) {
                depth--;
                stop = false;
            } else {
                stop = stopToken == id;
            }
            break;
        case ',': stop = depth == 0 && (stopToken == ',' || commaStops); break;
        default: stop = id == stopToken; break;
        }
        if (stop) {
            if (eatStop && id == stopToken) lexerAdvance(lexFlags);
            return;
        }
        lexerAdvance(lexFlags);
    }
}

// ---- plain forms of the other parser areas ----

[[gnu::weak]] zqbool stmtDeclaration() {
    return zqFalse;
}

[[gnu::weak]] zqbool stmtCompound() {
    return zqFalse;
}

[[gnu::weak]] void compoundModuleInit() {}
[[gnu::weak]] void compoundModuleEnd() {}

[[gnu::weak]] zqbool compoundAllowed(int32_t) {
    return zqTrue;
}

[[gnu::weak]] zqbool compoundReportUnclosed() {
    return zqTrue;
}

// Keyword statements and functions of the families not built yet: not taken.
[[gnu::weak]] zqbool stmtMidAssign() { return zqFalse; }
[[gnu::weak]] zqbool stmtLsetRset(int32_t) { return zqFalse; }
[[gnu::weak]] SyntaxNode *exprStringFunction(int32_t) { return nullptr; }
[[gnu::weak]] SyntaxNode *exprCvx(int32_t) { return nullptr; }
[[gnu::weak]] SyntaxNode *exprMkx(int32_t) { return nullptr; }
[[gnu::weak]] SyntaxNode *exprChr(zqbool) { return nullptr; }
[[gnu::weak]] SyntaxNode *exprAsc() { return nullptr; }
[[gnu::weak]] SyntaxNode *exprConversion(int32_t) { return nullptr; }
[[gnu::weak]] SyntaxNode *exprTypeInit() { return nullptr; }
[[gnu::weak]] SyntaxNode *exprIif() { return nullptr; }
[[gnu::weak]] SyntaxNode *exprMathFunction(int32_t, zqbool) { return nullptr; }
[[gnu::weak]] SyntaxNode *exprLenSizeof(int32_t, zqbool) { return nullptr; }

[[gnu::weak]] SymbolRecord *declDimList(uint32_t, zqbool, int32_t, zqbool) {
    return nullptr;
}


[[gnu::weak]] SymbolRecord *procParseMethodDecl(SymbolRecord *, uint32_t, uint32_t) {
    parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
    return nullptr;
}
