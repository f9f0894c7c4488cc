// parser-kw-console: VIEW PRINT, WIDTH and COLOR as statements and
// functions, and the SCREEN function (a character or attribute on the screen,
// or the page information).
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

static bool isStringType(uint32_t dtype) {
    if (typePtrDepth(dtype) != 0)
        return false;
    uint32_t low = typeLow(dtype);
    return low == btString || low == btFixString || low == btZstring || low == btWstring;
}

// ',' value, or -1 without the ','.
static SyntaxNode *optionalSecond() {
    if (!lexerEatToken(',', lfNone))
        return integerConst(-1);
    return exprOrError(btInteger);
}

// VIEW PRINT [first TO last]; VIEW PRINT() as a function.
SyntaxNode *parseViewPrint(zqbool isFunction) {
    if (lexerLookaheadId(1, lfNone) != kwPrint)
        return nullptr;
    lexerAdvance(lfCheckSuffix);
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *first, *last;
    if (isFunction) {
        kwRequireOpen();
        kwRequireClose();
        first = integerConst(-1);
        last = integerConst(-1);
    } else {
        first = exprParse();
        if (first != nullptr) {
            if (!lexerEatToken(kwTo, lfCheckSuffix)) {
                diagError(17, false, nullptr);
                astDiscardTree(first);
                first = integerConst(0);
            }
            last = exprOrError(btInteger);
        } else {
            first = integerConst(0);
            last = integerConst(0);
        }
    }
    if (last == nullptr) {
        astDiscardTree(first);
        return nullptr;
    }
    SyntaxNode *call = rtlBuildViewPrint(first, last);
    if (call != nullptr && !isFunction)
        astAddStatement(call);
    return call;
}

// The operands of WIDTH after the keyword (and the function's '(').
static SyntaxNode *widthOperands(zqbool isFunction) {
    int32_t id = lexerTokenId(lfNone);
    if (id == kwLprint) {
        lexerAdvance(lfCheckSuffix);
        SyntaxNode *width = exprOrError(btInteger);
        if (width == nullptr)
            return nullptr;
        return rtlBuildDeviceWidth(astMakeZstrLiteral("LPT1:"), width, isFunction);
    }
    if (id == '#') {
        lexerAdvance(lfNone);
        SyntaxNode *file = exprParse();
        if (file == nullptr) {
            diagError(327, false, nullptr);
            file = astZeroValueFor(btInteger, nullptr);
        }
        SyntaxNode *width = optionalSecond();
        if (width == nullptr) {
            astDiscardTree(file);
            return nullptr;
        }
        return rtlBuildFileWidth(file, width, isFunction);
    }
    if (id == ',') {
        lexerAdvance(lfNone);
        SyntaxNode *rows = exprOrError(btInteger);
        if (rows == nullptr)
            return nullptr;
        return rtlBuildScreenWidth(integerConst(-1), rows, isFunction);
    }
    SyntaxNode *first = exprOrError(btString);
    if (first == nullptr)
        return nullptr;
    SyntaxNode *second = optionalSecond();
    if (second == nullptr) {
        astDiscardTree(first);
        return nullptr;
    }
    if (isStringType(first->dtype))
        return rtlBuildDeviceWidth(first, second, isFunction);
    return rtlBuildScreenWidth(first, second, isFunction);
}

// WIDTH [columns] [, rows] | WIDTH LPRINT n | WIDTH #file [, n] | WIDTH dev [, n];
// WIDTH and WIDTH() as functions give the console width.
SyntaxNode *parseWidth(zqbool isFunction) {
    lexerAdvance(lfCheckSuffix);
    bool paren = false;
    if (isFunction) {
        paren = lexerEatToken('(', lfNone);
        if (!paren)
            return rtlBuildScreenWidth(nullptr, nullptr, zqTrue);
        if (lexerEatToken(')', lfNone))
            return rtlBuildScreenWidth(nullptr, nullptr, zqTrue);
    }
    SyntaxNode *tree = widthOperands(isFunction);
    if (paren)
        kwRequireClose();
    return tree;
}

// COLOR [fg] [, bg]; COLOR (fg, bg) and COLOR (fg), bg; COLOR[(fg [, bg])]
// as a function.
SyntaxNode *parseColor(zqbool isFunction) {
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *foreground = nullptr, *background = nullptr;
    if (isFunction) {
        if (lexerEatToken('(', lfNone)) {
            foreground = exprParse();
            if (lexerEatToken(',', lfNone))
                background = exprOrError(btInteger);
            kwRequireClose();
        }
        return rtlBuildColor(foreground, background, zqTrue);
    }
    if (lexerEatToken('(', lfNone)) {
        foreground = exprParse();
        if (lexerEatToken(',', lfNone)) {
            background = exprOrError(btInteger);
            kwRequireClose();
            return rtlBuildColor(foreground, background, zqFalse);
        }
        kwRequireClose();
    } else {
        foreground = exprParse();
    }
    if (lexerEatToken(',', lfNone))
        background = exprOrError(btInteger);
    return rtlBuildColor(foreground, background, zqFalse);
}

// SCREEN '(' row ',' column [',' colour-flag] ')' | SCREEN ['(' ')']
SyntaxNode *parseScreenFunction() {
    lexerAdvance(lfCheckSuffix);
    bool paren = lexerEatToken('(', lfNone);
    SyntaxNode *first = paren ? exprParse() : nullptr;
    SyntaxNode *tree;
    if (first != nullptr) {
        if (!lexerEatToken(',', lfNone))
            diagError(16, false, nullptr);
        SyntaxNode *second = exprOrError(btInteger);
        SyntaxNode *third = nullptr;
        if (lexerEatToken(',', lfNone))
            third = exprParse();
        if (second == nullptr) {
            astDiscardTree(first);
            astDiscardTree(third);
            tree = nullptr;
        } else {
            tree = rtlBuildScreenRead(first, second, third);
        }
    } else {
        tree = rtlBuildPageSet(nullptr, nullptr, zqTrue);
    }
    if (paren)
        kwRequireClose();
    return tree;
}
