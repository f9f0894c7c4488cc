// parser-kw-print: PRINT, ?, LPRINT, WRITE, INPUT and LINE INPUT. Each
// statement becomes one runtime call per printed item, separator or input
// target, made by the runtime call builders.
#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "parser.h"
#include "rtl.h"

static SyntaxNode *integerConst(int64_t value) {
    return astMakeIntConst(value, btInteger, nullptr);
}

static bool isStringToken(int32_t id) {
    return id == tkString || id == tkEscapedString || id == tkRawString;
}

// '#' expr: the file number, evaluated once when it is no constant.
static SyntaxNode *parseFileNumber() {
    lexerAdvance(lfNone);
    SyntaxNode *number = exprParse();
    if (number == nullptr) {
        diagError(327, false, nullptr);
        return astZeroValueFor(btInteger, nullptr);
    }
    if (number->kind != nkConst)
        astAddStatement(astIsolateSideEffects(&number));
    return number;
}

// A builder refused what the statement had already read: the rest of the
// statement is skipped, so none of it is read again as a statement of its own.
static zqbool refuseStatement(SyntaxNode *fileNumber) {
    diagError(24, false, nullptr);
    astDiscardTree(fileNumber);
    parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
    return zqTrue;
}

// '(' expr ')' after SPC or TAB.
static SyntaxNode *parseSpcTabCount() {
    if (!lexerEatToken('(', lfNone))
        diagError(6, false, nullptr);
    SyntaxNode *count = exprOrError(btInteger);
    if (!lexerEatToken(')', lfNone)) {
        diagError(7, false, nullptr);
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
    }
    return count;
}

// PRINT|LPRINT|'?' ['#' file ','] {[USING format ';'] [item] [',' | ';']}
zqbool stmtPrint(int32_t keyword) {
    zqbool isLprint = keyword == kwLprint ? zqTrue : zqFalse;
    if (isLprint && !(core.dialectMask & featOptionStatements)) {
        diagErrorNeedsDialect(featOptionStatements, 146, nullptr);
        isLprint = zqFalse;
    }
    lexerAdvance(lfCheckSuffix);

    SyntaxNode *file;
    if (isLprint) {
        file = integerConst(-1);
    } else if (lexerTokenId(lfNone) == '#') {
        file = parseFileNumber();
        if (!lexerEatToken(',', lfNone))
            diagError(16, false, nullptr);
    } else {
        file = integerConst(0);
    }

    int32_t written = 0;
    bool usingActive = false;
    for (;;) {
        if (lexerTokenId(lfNone) == kwUsing) {
            if (usingActive) {
                diagError(3, false, nullptr);
                if (!rtlBuildPrintUsingEnd(astCopyTree(file), isLprint))
                    return refuseStatement(file);
            }
            lexerAdvance(lfCheckSuffix);
            SyntaxNode *format = exprOrError(btString);
            if (!lexerEatToken(';', lfNone))
                diagError(47, false, nullptr);
            if (format == nullptr || !rtlBuildPrintUsingBegin(format, isLprint))
                return refuseStatement(file);
            usingActive = true;
        }

        int32_t id = lexerTokenId(lfNone);
        bool spcTab = id == kwSpc || id == kwTab;
        SyntaxNode *item = nullptr;
        SyntaxNode *count = nullptr;
        if (spcTab) {
            lexerAdvance(lfCheckSuffixDialect);
            count = parseSpcTabCount();
        } else {
            item = exprParse();
        }

        zqbool comma = zqFalse, semicolon = zqFalse;
        if (lexerTokenId(lfNone) == ',') {
            if (usingActive)
                diagError(47, false, nullptr);
            lexerAdvance(lfNone);
            comma = zqTrue;
        } else if (lexerEatToken(';', lfNone)) {
            semicolon = zqTrue;
        } else if (spcTab) {
            diagError(47, false, nullptr);
        }

        if (spcTab || item != nullptr || comma || semicolon) {
            if (spcTab) {
                if (count == nullptr ||
                    !rtlBuildPrintSpcTab(astCopyTree(file), count, id == kwTab, isLprint))
                    return refuseStatement(file);
            } else if (usingActive) {
                if (!rtlBuildPrintUsingItem(astCopyTree(file), item, comma, semicolon, isLprint))
                    diagError(24, false, nullptr);
            } else if (!rtlBuildPrint(astCopyTree(file), comma, semicolon, item, isLprint)) {
                diagError(24, false, nullptr);
            }
            written++;
            if (comma || semicolon)
                continue;
        }

        // The end of the statement.
        if (usingActive) {
            if (!rtlBuildPrintUsingEnd(astCopyTree(file), isLprint))
                return refuseStatement(file);
        } else if (written == 0) {
            if (!rtlBuildPrint(astCopyTree(file), zqFalse, zqFalse, nullptr, isLprint))
                return refuseStatement(file);
        }
        break;
    }
    astDiscardTree(file);
    return zqTrue;
}

// WRITE ['#' file ','] [item] {',' [item]}
zqbool stmtWrite() {
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *file;
    if (lexerTokenId(lfNone) == '#') {
        file = parseFileNumber();
        if (!lexerEatToken(',', lfNone))
            diagError(16, false, nullptr);
    } else {
        file = integerConst(0);
    }
    int32_t written = 0;
    for (;;) {
        SyntaxNode *item = exprParse();
        zqbool separator = lexerEatToken(',', lfNone);
        if (item == nullptr && !separator) {
            if (written == 0 && !rtlBuildWrite(astCopyTree(file), zqFalse, nullptr))
                return refuseStatement(file);
            break;
        }
        if (!rtlBuildWrite(astCopyTree(file), separator, item))
            diagError(24, false, nullptr);
        written++;
        if (!separator)
            break;
    }
    astDiscardTree(file);
    return zqTrue;
}

// A target of INPUT or LINE INPUT that cannot take a value: error and true.
static bool refusedTarget(SyntaxNode *target) {
    if (astStrLiteralSymOf(target) != nullptr)
        diagError(14, true, nullptr);
    else if (astHasConstValue(target))
        diagError(119, false, nullptr);
    else
        return false;
    astDiscardTree(target);
    return true;
}

// INPUT [';'] [('#' file | "prompt") (',' | ';')] target {',' target}
zqbool stmtInput() {
    lexerAdvance(lfCheckSuffix);
    zqbool newLine = lexerEatToken(';', lfNone) ? zqFalse : zqTrue;
    zqbool isFile = zqFalse;
    zqbool questionMark = zqTrue;
    SyntaxNode *source = nullptr;
    int32_t id = lexerTokenId(lfNone);
    if (id == '#' || isStringToken(id)) {
        if (id == '#') {
            isFile = zqTrue;
            source = parseFileNumber();
        } else {
            source = astMakeZstrLiteral(lexerTokenText());
            lexerAdvance(lfNone);
        }
        questionMark = zqFalse;
        if (lexerEatToken(';', lfNone))
            questionMark = zqTrue;
        else if (!lexerEatToken(',', lfNone))
            diagError(isFile ? 16 : 326, false, nullptr);
    }
    if (!rtlBuildInputBegin(isFile, source, questionMark, newLine))
        return refuseStatement(nullptr);

    do {
        SyntaxNode *target = exprLvalueParse(0);
        if (target == nullptr) {
            diagError(14, false, nullptr);
            parseRecoverTo(',', zqFalse, lfNone, zqFalse);
        } else if (!refusedTarget(target) && !rtlBuildInputItem(target)) {
            return refuseStatement(nullptr);
        }
    } while (lexerEatToken(',', lfNone));
    return zqTrue;
}

// LINE INPUT [';'] ['#' file | prompt] [',' | ';'] target
zqbool stmtLineInput() {
    if (lexerLookaheadId(1, lfNone) != kwInput)
        return zqFalse;
    lexerAdvance(lfCheckSuffix);
    lexerAdvance(lfCheckSuffix);
    zqbool newLine = lexerEatToken(';', lfNone) ? zqFalse : zqTrue;
    zqbool isFile = zqFalse;
    SyntaxNode *source = nullptr;
    if (lexerTokenId(lfNone) == '#') {
        isFile = zqTrue;
        source = parseFileNumber();
    } else {
        source = exprParse();
    }

    zqbool questionMark = zqFalse;
    SyntaxNode *target = nullptr;
    if (lexerEatToken(';', lfNone)) {
        questionMark = zqTrue;
    } else if (!lexerEatToken(',', lfNone)) {
        // Without a separator the expression read is the target, not a prompt.
        if (!isFile && source != nullptr)
            target = source, source = nullptr;
        else
            diagError(isFile ? 16 : 326, false, nullptr);
    }
    if (target == nullptr)
        target = exprLvalueParse(0);
    if (target == nullptr) {
        diagError(14, false, nullptr);
        astDiscardTree(source);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    if (refusedTarget(target)) {
        astDiscardTree(source);
        return zqTrue;
    }
    zqbool built;
    switch (typeLow(target->dtype)) {
    case btZstring:
    case btString:
    case btFixString:
        built = rtlBuildLineInput(isFile, source, target, questionMark, newLine);
        break;
    case btWstring:
        built = rtlBuildLineInputWide(isFile, source, target, questionMark, newLine);
        break;
    default:
        diagError(24, false, nullptr);
        astDiscardTree(target);
        astDiscardTree(source);
        return zqTrue;
    }
    if (!built)
        return refuseStatement(nullptr);
    return zqTrue;
}
