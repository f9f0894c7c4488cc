// parser-statement: what one source line holds after the line loop began
// it: an optional label or line number, the statements separated by ':',
// each offered in a fixed order to the statement routines, and comments
// with their '$ metacommands.
#include <string>

#include "ast-areas.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "parser.h"
#include "symb-label.h"
#include "symb.h"
#include "zq-include.h"

// Tokens inside a comment: no continuation, no define expansion, no type
// suffix, "/'" opens no comment.
constexpr int32_t commentFlags = lfNoBlockComment | lfNoSuffix | lfNoExpand | lfNoContinuation;

// The statement routines in the order a statement is offered to them; the
// keyword statements take the keyword from the current token.
static zqbool keywordStatement() {
    return builtinStmtDispatch(-1);
}

static zqbool (*const statementRoutines[])() = {
    stmtDeclaration, stmtCompound, stmtCallOrAssign, keywordStatement, stmtAsm, stmtAssignParse,
};

// stmt { ':' stmt }
int32_t stmtListParse() {
    if (lexerTokenId(lfNone) == tkStatementSep) {
        parser.stmtCounter++;
        lexerAdvance(lfNone);
    }
    for (;;) {
        for (auto routine : statementRoutines)
            if (routine())
                break;
        int32_t id = lexerTokenId(lfNone);
        if (id != tkStatementSep)
            return id;
        parser.stmtCounter++;
        lexerAdvance(lfNone);
    }
}

zqbool skipEmptyStatements(int32_t lexFlags) {
    zqbool skipped = zqFalse;
    for (;;) {
        int32_t id = lexerTokenId(lexFlags);
        if (id == tkEof)
            return zqTrue;
        if (id != tkStatementSep && id != tkEol)
            return skipped;
        parser.stmtCounter++;
        lexerAdvance(lexFlags);
        skipped = zqTrue;
    }
}

// Whether the lookup chain of the current token names a procedure.
static bool namesProcedure(const LookupResult *chain) {
    for (; chain != nullptr; chain = chain->next)
        if (chain->symbol != nullptr && chain->symbol->symClass == scProc)
            return true;
    return false;
}

// Whether a label may stand where it is: where executable statements may,
// or on the first CASE line of a SELECT (as in "30 CASE 1" of numbered
// programs), where it marks the start of the tests. after: how far ahead of
// the label's first token the statement behind it starts.
static bool labelAllowedHere(int32_t after) {
    CompoundContext *select = compoundTop(kwSelect, zqFalse);
    if (select != nullptr && !select->select.isConst && select->select.caseCount == 0 &&
        lexerLookaheadId(after, lfNone) == kwCase)
        return true;
    return compoundAllowed(ccExecutable) != zqFalse;
}

// name ':' | line-number
zqbool stmtLineLabel() {
    SymbolRecord *label = nullptr;
    int32_t tokenClass = lexerTokenClass(lfNone);
    if (tokenClass == tcIdentifier && lexerLookaheadId(1, lfNone) == tkStatementSep) {
        if (!labelAllowedHere(2)) {
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return zqFalse;
        }
        // "foo:" where foo is a SUB is a call without arguments.
        if (namesProcedure(lexerCurrent->current->lookup))
            return zqFalse;
        label = symtabCreateLabel(lexerTokenText(), lcfDefine | lcfGenAlias);
        if (label == nullptr)
            diagError(4, false, nullptr);
        lexerAdvance(lfCheckSuffix);
        lexerAdvance(lfNone);
    } else if (tokenClass == tcNumber) {
        if (!labelAllowedHere(1)) {
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return zqFalse;
        }
        if (!(core.dialectMask & featLineNumbers)) {
            // Only the number is dropped: the statement after it is parsed.
            diagErrorNeedsDialect(featLineNumbers, 146, nullptr);
            lexerAdvance(lfNone);
        } else {
            label = symtabCreateLabel(lexerTokenText(), lcfDefine | lcfGenAlias);
            if (label == nullptr) {
                diagError(4, false, nullptr);
                parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            } else {
                lexerAdvance(lfNone);
            }
        }
        parser.stmtCounter++;
    }
    if (label == nullptr)
        return zqFalse;
    astAddStatement(astMakeLabel(label, zqTrue));
    symtab.lastLabel = label;
    return zqTrue;
}

zqbool stmtCommentSkip(int32_t flags) {
    int32_t id = lexerTokenId(flags);
    if (id != tkComment && id != tkRem)
        return zqFalse;
    // In the qb dialect REM$ and the like are names, not comments.
    if (id == tkRem && coreOptionGet(optDialect) == dlQb && lexerCurrent->current->suffix != 0)
        return zqFalse;
    lexerCurrent->ppDepth++;
    lexerAdvance(commentFlags);
    if (lexerTokenId(commentFlags) == '$') {
        lexerAdvance(commentFlags);
        stmtMetacommand();
    } else {
        lexerSkipRestOfLine();
    }
    lexerCurrent->ppDepth--;
    return zqTrue;
}

static bool isStringToken(int32_t id) {
    return id == tkString || id == tkEscapedString || id == tkRawString;
}

// A metacommand of the dialects with metacommands; error 146 elsewhere.
static bool metacommandAllowed() {
    if (core.dialectMask & featMetacommands)
        return true;
    diagErrorNeedsDialect(featMetacommands, 146, nullptr);
    return false;
}

// INCLUDE [ONCE] ':' ( "file" | 'file' )
static void metaInclude() {
    lexerAdvance(commentFlags);
    zqbool once = lexerEatName("ONCE", commentFlags | lfCheckSuffix);
    if (!lexerEatToken(tkStatementSep, commentFlags)) {
        diagError(17, false, nullptr);
        return;
    }
    // Blanks stay tokens, so the name between apostrophes is read as written.
    constexpr int32_t nameFlags = commentFlags | lfWhitespace;
    std::string name;
    while (lexerTokenId(nameFlags) == tkWhitespace)
        lexerAdvance(nameFlags);
    int32_t id = lexerTokenId(nameFlags);
    if (isStringToken(id)) {
        name = lexerTokenText();
        lexerAdvance(nameFlags);
    } else if (id == tkComment) {
        lexerAdvance(nameFlags);
        lexerReadRestOfLine('\'', &name, zqFalse);
        if (lexerTokenId(nameFlags) != '\'') {
            diagError(17, false, nullptr);
            return;
        }
        lexerAdvance(nameFlags);
    } else {
        diagError(17, false, nullptr);
        return;
    }
    coreEnterInclude(name.c_str(), once);
}

// LANG ':' "dialect"
static void metaLang() {
    if (!lexerEatToken(tkStatementSep, commentFlags)) {
        diagError(203, true, nullptr);
        return;
    }
    if (!isStringToken(lexerTokenId(commentFlags))) {
        diagError(17, false, nullptr);
        return;
    }
    std::string name = lexerTokenText();
    int32_t dialect = coreDialectFromName(name.c_str());
    if (dialect < 0) {
        diagError(279, false, nullptr);
        return;
    }
    lexerAdvance(commentFlags);
    coreOptionSetFromSource(optDialect, dialect);
    if (core.ppFileNumber > 0) {
        std::string echo = "'$lang: \"";
        echo += coreDialectNameAt(dialect);
        echo += '"';
        lexerEchoText(echo.c_str());
    }
}

// The arrays declared from here on are static or dynamic.
static void metaArrays(bool dynamic) {
    lexerAdvance(commentFlags);
    core.dynamicArrays = dynamic ? zqTrue : zqFalse;
    if (core.ppFileNumber > 0)
        lexerEchoText(dynamic ? "'$dynamic" : "'$static");
}

int32_t stmtMetacommand() {
    int32_t id = lexerTokenId(commentFlags);
    int32_t tokenClass = lexerTokenClass(commentFlags);
    if (id == kwStatic || id == kwDynamic) {
        if (metacommandAllowed())
            metaArrays(id == kwDynamic);
    } else if (id == kwInclude) {
        if (metacommandAllowed())
            metaInclude();
    } else if ((tokenClass == tcIdentifier || tokenClass == tcKeyword ||
                tokenClass == tcSharedKeyword) &&
               lexerEatName("LANG", commentFlags)) {
        metaLang();
    } else if (tokenClass == tcKeyword || tokenClass == tcSharedKeyword) {
        if (core.dialectMask & featMetacommands)
            diagError(17, false, nullptr);
    }
    // Whatever follows is part of the comment.
    lexerSkipRestOfLine();
    return lexerTokenId(commentFlags);
}
