// parser-decl-enum: ENUM [name] [ALIAS "text"] [EXPLICIT], lines of
// constants (name [= value], comma-separated), END ENUM, read whole within
// the one statement.
#include <cstring>

#include "ast-expr.h"
#include "diag.h"
#include "dynstr.h"
#include "lex.h"
#include "parser-decl.h"
#include "symb-mangle.h"
#include "symb-namespace.h"
#include "symb-udt.h"
#include "symb.h"

// A trailing comment; with debug information in the main file the source
// line becomes a comment statement.
static void enumLineEnd() {
    stmtCommentSkip(0);
    if (core.optionValues.debugInfo && core.includeDepth == 0) {
        if (lexerCurrent->lineText.data != nullptr && lexerCurrent->lineText.length > 0)
            astAddStatement(astMakeComment(lexerCurrent->lineText.data));
        // Emptied so that the same source text is not added again with the next line.
        dynZstrSetLength(&lexerCurrent->lineText, 0);
    }
}

// [= value]: the running value, or the constant given.
static void enumParseValue(const char *name, int64_t *value) {
    // Without a value the caller's running count stands. The error paths below leave it unchanged
    // as well.
    if (!declAtAssign()) return;
    lexerAdvance(lfNone);
    SyntaxNode *tree = exprParse();
    if (tree == nullptr) {
        diagError(11, false, nullptr);
        parseRecoverTo(',', zqFalse, lfNone, zqFalse);
        return;
    }
    if (tree->kind != nkConst) {
        diagError(11, false, nullptr);
        astDiscardTree(tree);
        return;
    }
    // A constant that is not an integer only draws a warning and is then converted.
    if (symtabTypeRow(tree->dtype)->typeClass != typeClassInteger)
        diagWarning(5, name, 0, nullptr);
    *value = astConstValueAs(btInteger, tree);
}

static void enumParseBody(SymbolRecord *enm, uint32_t attrs) {
    // The running value for names without one. For a, b = 5, c the constants are 0, 5 and 6.
    int64_t value = 0;
    for (;;) {
        while (stmtCommentSkip(0) || skipEmptyStatements(lfNone)) {
            // Leaves only the skipping loop; the test below then ends the body.
            if (lexerTokenId(lfNone) == tkEof) break;
        }
        int32_t id = lexerTokenId(lfNone);
        // END is not consumed here; stmtEnum checks for END ENUM.
        if (id == tkEof || id == dkEnd) break;
        for (;;) {
            LexToken *tok = declToken();
            char name[lexMaxNameChars + 2];
            if (tok->id == tkIdentifier) {
                if (declHas(featDottedNames) && symtab.currentContext != &symtab.globalNs &&
                    tok->dottedLen > 0)
                    diagError(90, false, nullptr);
                declCopyName(name, tok->text);
            } else if (tok->tokenClass == tcSharedKeyword) {
                // Keywords may name constants only at module level and inside a context other than
                // the global namespace. Otherwise a generated name takes the place, so the count
                // goes on.
                if (!declAtModuleLevel() || symtab.currentContext == &symtab.globalNs) {
                    diagError(4, false, nullptr);
                    declCopyName(name, symtabNewLabelName());
                } else {
                    declCopyName(name, tok->text);
                }
            } else {
                // Also reached after a comma at the end of a line, which is accepted: the list
                // simply continues on the next one. Any other token is reported as error 3 below.
                break;
            }
                    lexerAdvance(lfCheckSuffixDialect);
            enumParseValue(name, &value);
            if (symtabAddEnumConst(enm, name, value, attrs) == nullptr) diagError(4, false, nullptr);
            // Counts on even when the name was a duplicate, so the constants behind it keep their
            // expected values.
            value++;
            if (!lexerEatToken(',', lfNone)) break;
        }
        enumLineEnd();
        int32_t end = lexerTokenId(lfNone);
        if (end == tkEol) {
            lexerAdvance(lfNone);
            // The whole body is one statement to the caller, so its lines are counted here.
            parser.stmtCounter++;
        } else if (end != tkEof) {
            diagError(3, false, nullptr);
            parseRecoverTo(tkEol, zqTrue, lfNone, zqFalse);
        }
    }
    if (enm->enm.memberCount == 0) diagError(256, false, nullptr);
}

zqbool stmtEnum(uint32_t attrs) {
    if (!compoundAllowed(ccDeclaration)) {
        // Passes over the whole block; its constants would otherwise be parsed as statements of
        // their own.
        parseSkipBlock(dkEnum, -1, lfNone);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    char name[lexMaxNameChars + 2];
    LexToken *tok = declToken();
    uint32_t enumAttrs = attrs;
    if (tok->id == tkIdentifier || tok->tokenClass == tcSharedKeyword) {
        if (declHas(featDottedNames) && symtab.currentContext != &symtab.globalNs &&
            tok->dottedLen > 0)
            diagError(90, false, nullptr);
        declCopyName(name, tok->text);
        lexerAdvance(lfCheckSuffixDialect);
    } else {
        declCopyName(name, symtabNewTempName(0));
        // An enum without a name gets a generated one and this extra bit, which is for the enum
        // alone and is masked out of the attributes of its constants.
        enumAttrs |= 0x1000000u;
    }
    std::string alias;
    bool hasAlias = false;
    if (const char *a = procParseAlias()) {
        alias = a;
        hasAlias = true;
    }
    bool isExplicit = lexerEatToken(dkExplicit, lfCheckSuffix) != zqFalse;
    // Without a scope of its own no context is pushed, and the constants are read in the
    // surrounding one.
    bool opensScope = parser.mangleMode == mmNone || isExplicit;

    SymbolRecord *enm = symtabCreateEnum(name, hasAlias ? alias.c_str() : nullptr, enumAttrs,
                                         opensScope ? zqTrue : zqFalse);
    if (enm == nullptr) {
        diagError(4, false, nullptr);
        // The name was taken. A second try under a generated name lets the body be parsed and its
        // constants be defined all the same.
        enm = symtabCreateEnum(symtabNewLabelName(), nullptr, 0, opensScope ? zqTrue : zqFalse);
        if (enm == nullptr) {
            // Nothing to fill: the body is passed over up to END ENUM.
            while (lexerTokenId(lfNone) != tkEof &&
                   !(lexerTokenId(lfNone) == dkEnd && lexerLookaheadId(1, lfNone) == dkEnum))
                lexerAdvance(lfNone);
            // Consumes END and then ENUM. At the end of the file there is no END and nothing is
            // consumed.
            if (lexerEatToken(dkEnd, lfNone)) lexerAdvance(lfNone);
            return zqTrue;
        }
    }
    enumLineEnd();
    if (!declAtStatementEnd()) {
        diagError(17, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
    }

    uint32_t constAttrs = attrs & ~0x1000000u;
    if (opensScope) symtabPushContext(enm, zqFalse);
    enumParseBody(enm, constAttrs);
    // Popped before END ENUM is checked, so the error return below cannot leave the enum as the
    // current context.
    if (opensScope) symtabPopContext(zqFalse);

    if (!lexerEatToken(dkEnd, lfCheckSuffix) || !lexerEatToken(dkEnum, lfCheckSuffix)) {
        diagError(74, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    // Makes the constants of a scoped enum usable without its name. With EXPLICIT this is left
    // out, so they need the qualifier.
    if (opensScope && !isExplicit) symtabUsingNamespace(enm);
    return zqTrue;
}
