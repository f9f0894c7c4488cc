// parser-kw-jump: GOTO, GOSUB, RETURN, ON ... GOTO/GOSUB, ON [LOCAL] ERROR
// GOTO, RESUME [NEXT], ERROR n, ERR = n and the ERR function. GOTO leaves
// scopes through scope breaks; GOSUB and its RETURN go to the GOSUB
// lowering; the error statements are runtime calls.
#include <string_view>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast-gosub.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "parser-compound.h"
#include "parser-decl.h"
#include "parser.h"
#include "rtl-build.h"
#include "rtl.h"
#include "symb-label.h"
#include "symb-lookup.h"

// The most labels an ON ... GOTO list dispatches to.
constexpr int32_t onGotoMaxLabels = 64;

static bool gosubActive() {
    return (core.dialectMask & featGosub) != 0 && core.gosubEnabled;
}

// The label named by the current token (not skipped), made a forward label
// when it is not known yet; null when none can be made.
static SymbolRecord *labelOfToken(int32_t lookupFlags) {
    SymbolRecord *label = nullptr;
    if (lexerTokenClass(lfNone) != tcNumber) {
        SymbolRecord *ns = nullptr;
        label = symtabChainFindClass(identLookupQualified(&ns, lookupFlags), scLabel);
    }
    if (label == nullptr)
        label = symtabCreateLabel(lexerTokenText(), lcfGenAlias);
    return label;
}

// A label reference: a name, keyword or line number (skipped); null after
// error 14 and recovery to the end of the statement.
static SymbolRecord *parseLabelRef() {
    int32_t tokenClass = lexerTokenClass(lfNone);
    if (tokenClass != tcIdentifier && tokenClass != tcKeyword && tokenClass != tcSharedKeyword &&
        tokenClass != tcNumber) {
        diagError(14, false, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return nullptr;
    }
    SymbolRecord *label = labelOfToken(38);
    if (label == nullptr) {
        diagError(14, false, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return nullptr;
    }
    lexerAdvance(lfNone);
    return label;
}

// Whether the statement ends here for an optional operand (ELSE, END IF and
// END close a single-line IF).
static bool operandEndsHere() {
    int32_t id = lexerTokenId(lfNone);
    return declAtStatementEnd() || id == kwElse || id == kwEndif || id == kwEnd;
}

// The GOSUB gates: the dialect (146) and OPTION GOSUB (278, or errorId).
static bool gosubAllowed(ErrorId disabledError) {
    if (!(core.dialectMask & featGosub)) {
        diagErrorNeedsDialect(featGosub, 146, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return false;
    }
    if (!core.gosubEnabled) {
        diagError(disabledError, false, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return false;
    }
    return true;
}

// GOTO label | GOSUB label | RETURN [label | value] | RESUME [NEXT]
zqbool stmtJump(int32_t keyword) {
    switch (keyword) {
    case kwGoto: {
        lexerAdvance(lfCheckSuffix);
        if (SymbolRecord *label = parseLabelRef())
            astMakeScopeBreak(label);
        return zqTrue;
    }
    case kwGosub: {
        if (!gosubAllowed(278))
            return zqTrue;
        lexerAdvance(lfCheckSuffix);
        if (SymbolRecord *label = parseLabelRef())
            gosubEmitGosub(parser.currentProc, label);
        return zqTrue;
    }
    case kwReturn: {
        if (!gosubActive())
            return stmtReturnFromProc();
        lexerAdvance(lfCheckSuffix);
        SymbolRecord *label = nullptr;
        if (!operandEndsHere()) {
            label = parseLabelRef();
            if (label == nullptr)
                return zqTrue;
        }
        gosubEmitReturn(parser.currentProc, label);
        return zqTrue;
    }
    case kwResume: {
        if (!(core.dialectMask & featResume)) {
            diagErrorNeedsDialect(featResume, 146, nullptr);
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return zqTrue;
        }
        lexerAdvance(lfCheckSuffix);
        zqbool isNext = lexerEatToken(kwNext, lfCheckSuffix);
        rtlBuildResume(isNext);
        return zqTrue;
    }
    default:
        return zqFalse;
    }
}

// The selector of ON ... GOTO/GOSUB is read already; GOTO or GOSUB is current.
static zqbool stmtOnGoto(SyntaxNode *selector, bool isGoto) {
    if (typeLow(selector->dtype) != btUinteger) {
        SyntaxNode *conv = astMakeConversion(btUinteger, nullptr, selector, 0, nullptr);
        if (conv == nullptr) {
            diagError(20, true, nullptr);
            astDiscardTree(selector);
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return zqTrue;
        }
        selector = conv;
    }
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *decl = nullptr;
    SymbolRecord *temp = blockNewTemp(btUinteger, nullptr, ssCExtern, &decl);
    SyntaxNode *store = astMakeAssign(astMakeVar(temp, 0, btUinteger, nullptr), selector, assignInit);
    astAddStatement(astMakeLink(decl, store, 0));

    SymbolRecord *labels[onGotoMaxLabels];
    int32_t count = 0, read = 0;
    do {
        SymbolRecord *label;
        int32_t tokenClass = lexerTokenClass(lfNone);
        if (tokenClass == tcIdentifier || tokenClass == tcNumber) {
            label = labelOfToken(qlfCall);
            lexerAdvance(lfNone);
        } else {
            diagError(14, false, nullptr);
            label = symtabCreateLabel(nullptr, 0);
            parseRecoverTo(',', zqFalse, lfNone, zqTrue);
        }
        if (read++ == onGotoMaxLabels)
            diagError(287, false, nullptr);
        if (count < onGotoMaxLabels && label != nullptr)
            labels[count++] = label;
    } while (lexerEatToken(',', lfNone));

    int64_t values[onGotoMaxLabels];
    for (int32_t i = 0; i < count; i++)
        values[i] = i;
    SymbolRecord *exitLabel = blockNewLabel(0);
    SymbolRecord *elseLabel = isGoto ? exitLabel : blockNewLabel(0);
    SyntaxNode *table = astComposeJumpTable(temp, values, labels, count, elseLabel, 1,
                                            count > 0 ? count - 1 : 0);
    if (isGoto) {
        astAddStatement(table);
    } else {
        gosubEmitGosubVia(parser.currentProc, table, exitLabel);
        gosubEmitOnGosubElse(parser.currentProc, labels, count, elseLabel);
    }
    astAddStatement(astMakeLabel(exitLabel, zqTrue));
    return zqTrue;
}

// ON [LOCAL] ERROR GOTO label|0, ON expr GOTO|GOSUB label {',' label}
zqbool stmtOn() {
    lexerAdvance(lfCheckSuffix);
    zqbool isLocal = zqFalse;
    if (lexerTokenId(lfNone) == kwLocal) {
        if (parser.currentProc == core.mainProc) {
            diagError(17, true, nullptr);
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return zqTrue;
        }
        lexerAdvance(lfCheckSuffix);
        isLocal = zqTrue;
    }
    SyntaxNode *selector = nullptr;
    bool onError = lexerTokenId(lfNone) == kwError;
    if (onError)
        lexerAdvance(lfCheckSuffix);
    else
        selector = exprOrError(btInteger);

    int32_t id = lexerTokenId(lfNone);
    if (id == kwGosub) {
        if (onError) {
            diagError(17, false, nullptr);
            onError = false;
            selector = astMakeIntConst(0, btInteger, nullptr);
        }
        if (!gosubAllowed(17)) {
            astDiscardTree(selector);
            return zqTrue;
        }
    } else if (id != kwGoto) {
        diagError(17, false, nullptr);
        astDiscardTree(selector);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    if (!onError) {
        if (selector == nullptr) {
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return zqTrue;
        }
        return stmtOnGoto(selector, id == kwGoto);
    }

    lexerAdvance(lfCheckSuffix);
    if (lexerTokenClass(lfNone) == tcNumber && std::string_view(lexerTokenText()) == "0") {
        lexerAdvance(lfNone);
        rtlBuildOnErrorSet(astMakeIntConst(0, btUinteger, nullptr), isLocal);
        return zqTrue;
    }
    int32_t tokenClass = lexerTokenClass(lfNone);
    if (tokenClass != tcIdentifier && tokenClass != tcKeyword && tokenClass != tcSharedKeyword &&
        tokenClass != tcNumber) {
        diagError(14, false, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    SymbolRecord *label = labelOfToken(qlfCall);
    lexerAdvance(lfNone);
    if (label != nullptr)
        rtlBuildOnErrorSet(rtlLabelAddr(label), isLocal);
    return zqTrue;
}

// ERROR number
zqbool stmtError() {
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *number = exprOrError(btInteger);
    if (number == nullptr)
        return zqTrue;
    rtlBuildErrorThrow(number, rtlCurrentLine(), rtlModuleFileName());
    return zqTrue;
}

// ERR '=' number
zqbool stmtErrAssign() {
    lexerAdvance(lfCheckSuffix);
    if (!parserEatAssignToken())
        diagError(10, false, nullptr);
    SyntaxNode *number = exprOrError(btInteger);
    if (number != nullptr)
        rtlBuildErrSet(number);
    return zqTrue;
}

// ERR ['(' ')']
SyntaxNode *exprErr() {
    lexerAdvance(lfCheckSuffix);
    if (lexerEatToken('(', lfNone) && !lexerEatToken(')', lfNone)) {
        diagError(7, false, nullptr);
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
    }
    return rtlBuildErrGet();
}
