// parser-kw-data: DATA, READ and RESTORE. Each DATA statement becomes a
// static table of the module; READ and RESTORE are runtime calls that walk
// the tables. In the qb dialect DATA items are raw text, elsewhere
// constant expressions.
#include <string>

#include "ast-areas.h"
#include "ast-data.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "parser.h"
#include "rtl.h"
#include "symb-label.h"
#include "symb-lookup.h"

// What the lexer leaves alone in raw DATA text: no define expansion, blanks
// as tokens, no type suffixes, strings with their quotes, no symbol lookup.
constexpr int32_t rawDataFlags = lfNoExpand | lfWhitespace | lfNoSuffix | lfKeepQuotes | lfNoLookup;

static bool atStatementEnd(int32_t flags) {
    switch (lexerTokenId(flags)) {
    case tkEof:
    case tkEol:
    case tkStatementSep:
    case tkComment:
    case tkRem:
        return true;
    default:
        return false;
    }
}

// The statement is refused after its tokens were read: the rest is skipped
// and the statement counts as taken.
static zqbool refuseRest() {
    parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
    return zqTrue;
}

// DATA may stand only where the module's code runs at its own level.
static bool dataPlacementOk() {
    if (coreOptionGet(optDialect) == dlQb) {
        if (parser.currentProc != core.mainProc) {
            diagError(61, false, nullptr);
            return false;
        }
        return true;
    }
    if (!compoundAllowed(ccData))
        return false;
    if (parser.scopeLevel != 0) {
        diagError(parser.currentProc == core.mainProc ? 96 : 61, false, nullptr);
        return false;
    }
    return true;
}

// One raw item: the text of its tokens up to ',' or the end of the
// statement, trimmed; a lone quoted string loses its quotes.
static SyntaxNode *rawDataItem() {
    std::string text;
    int32_t tokens = 0;
    while (lexerTokenId(rawDataFlags) != ',' && !atStatementEnd(rawDataFlags)) {
        if (lexerTokenId(rawDataFlags) != tkWhitespace)
            tokens++;
        text += lexerTokenText();
        lexerAdvance(rawDataFlags);
    }
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        text.clear();
    } else {
        text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    }
    if (tokens == 1 && text.size() > 1 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return astMakeZstrLiteral(text.c_str());
}

// A constant item: a number, an address constant or a string literal.
static SyntaxNode *constantDataItem() {
    SyntaxNode *value = exprOrError(btInteger);
    if (value == nullptr)
        return nullptr;
    if (value->kind == nkConst || value->kind == nkOffset || astStrLiteralSymOf(value) != nullptr)
        return value;
    diagError(11, false, nullptr);
    astDiscardTree(value);
    return nullptr;
}

// DATA item {',' item}
static zqbool stmtDataItems() {
    if (!dataPlacementOk())
        return refuseRest();
    SyntaxNode *stmt = astMakeDataStmt();
    bool raw = coreOptionGet(optDialect) == dlQb;
    lexerAdvance(raw ? rawDataFlags : lfCheckSuffix);
    for (;;) {
        SyntaxNode *item = raw ? rawDataItem() : constantDataItem();
        if (item != nullptr && astDataAddItem(stmt, item) == nullptr) {
            astDiscardTree(stmt);
            return refuseRest();
        }
        if (!lexerEatToken(',', raw ? rawDataFlags : lfNone))
            break;
    }
    astDataFlushStmt(stmt);
    astReleaseNode(stmt);
    return zqTrue;
}

// READ target {',' target}
static zqbool stmtRead() {
    lexerAdvance(lfCheckSuffix);
    do {
        SyntaxNode *target = exprLvalueParse(0);
        if (target == nullptr) {
            diagError(14, false, nullptr);
            parseRecoverTo(',', zqFalse, lfNone, zqTrue);
            continue;
        }
        if (!rtlBuildDataRead(target)) {
            diagError(24, false, nullptr);
            return refuseRest();
        }
    } while (lexerEatToken(',', lfNone));
    return zqTrue;
}

// RESTORE [label]
static zqbool stmtRestore() {
    lexerAdvance(lfCheckSuffix);
    SymbolRecord *label = nullptr;
    int32_t tokenClass = lexerTokenClass(lfNone);
    if (tokenClass == tcIdentifier || tokenClass == tcSharedKeyword || tokenClass == tcNumber) {
        if (tokenClass != tcNumber) {
            SymbolRecord *ns = nullptr;
            label = symtabChainFindClass(identLookupQualified(&ns, qlfCall), scLabel);
        }
        if (label == nullptr)
            label = symtabCreateLabel(lexerTokenText(), lcfGenAlias | lcfGlobal);
        if (label == nullptr) {
            diagError(4, false, nullptr);
            return refuseRest();
        }
        lexerAdvance(lfNone);
    }
    rtlBuildDataRestore(label, nullptr);
    return zqTrue;
}

zqbool stmtData(int32_t keyword) {
    switch (keyword) {
    case kwData:
        return stmtDataItems();
    case kwRead:
        return stmtRead();
    case kwRestore:
        return stmtRestore();
    default:
        return zqFalse;
    }
}
