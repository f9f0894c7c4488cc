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
    if (core.includeDepth == 0) compoundReportUnclosed();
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

[[gnu::weak]] zqbool stmtCallOrAssign() {
    return zqFalse;
}

// A keyword statement is read to its end without building anything.
[[gnu::weak]] zqbool builtinStmtDispatch(int32_t tokenId) {
    if (tokenId == -1) {
        int32_t tokenClass = lexerTokenClass(lfNone);
        if (tokenClass != tcKeyword && tokenClass != tcSharedKeyword && lexerTokenId(lfNone) != '?')
            return zqFalse;
    }
    lexerAdvance(lfNone);
    parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
    return zqTrue;
}

[[gnu::weak]] zqbool stmtAsm() {
    return zqFalse;
}

[[gnu::weak]] zqbool stmtAssignParse() {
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

[[gnu::weak]] SyntaxNode *exprOrError(uint32_t dtype) {
    SyntaxNode *tree = exprParse();
    if (tree != nullptr || dtype == expectedTypeNone) return tree;
    diagError(9, false, nullptr);
    return astZeroValueFor(dtype, nullptr);
}

[[gnu::weak]] SyntaxNode *exprLvalueParse(int32_t) {
    return nullptr;
}

[[gnu::weak]] void asmModuleInit() {}
[[gnu::weak]] void asmModuleEnd() {}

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

[[gnu::weak]] SymbolRecord *declDimList(uint32_t, zqbool, int32_t, zqbool) {
    return nullptr;
}

[[gnu::weak]] int64_t exprConstValueOf(SyntaxNode *tree, uint32_t) {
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

[[gnu::weak]] zqbool asmIsReservedGlobalName(const char *) {
    return zqFalse;
}

// ---- type reader stand-in: a built-in type keyword and PTR levels ----

[[gnu::weak]] zqbool declDataTypeSpec(uint32_t *dtype, SymbolRecord **subtype, int64_t *length,
                                      zqbool *lengthGiven, int32_t) {
    static constexpr struct {
        int32_t tokenId;
        uint32_t type;
    } keywordTypes[] = {
        {356, btBoolean}, {357, btByte},    {358, btUbyte},   {359, btShort},
        {360, btUshort},  {362, btUinteger}, {363, btLong},   {364, btUlong},
        {365, btLongint}, {366, btUlongint}, {367, btSingle}, {368, btDouble},
        {369, btString},  {370, btZstring}, {371, btWstring}, {372, btAny},
    };
    *dtype = typeNone;
    *subtype = nullptr;
    *length = 0;
    if (lengthGiven != nullptr) *lengthGiven = zqFalse;
    int32_t id = lexerTokenId(lfNone);
    uint32_t type = typeNone;
    if (id == 361) type = uint32_t(core.langIntTypes[0]);
    for (const auto &row : keywordTypes)
        if (row.tokenId == id) type = row.type;
    if (type == typeNone) return zqFalse;
    lexerAdvance(lfCheckSuffix);
    while (lexerTokenId(lfNone) == 373 || lexerTokenId(lfNone) == 374) {
        if (typePtrDepth(type) < typeMaxPtrDepth) type = typeAddPtr(type);
        lexerAdvance(lfCheckSuffix);
    }
    *dtype = type;
    *length = symtabTypeSize(type, nullptr);
    return zqTrue;
}

[[gnu::weak]] zqbool stmtFuncResultAssign(zqbool) {
    return zqFalse;
}

[[gnu::weak]] zqbool stmtType(uint32_t) {
    return zqFalse;
}
