// pp-cond: conditional compilation. #IF, #IFDEF, #IFNDEF, #ELSEIF, #ELSE
// and #ENDIF choose the lines that are compiled; the lines of a branch not
// taken are skipped one by one, reading only each line's first token so that
// nested directives are counted. #ASSERT checks a constant condition.
#include "pp.h"

#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "parser.h"

// One open #IF level: whether its branch now compiling, or an earlier one,
// was taken, and how many #ELSE it has seen.
struct PpIfLevel {
    zqbool value;
    int32_t elseCount;
};

static constexpr int32_t ppIfMaxLevels = 64;

struct PpCondState {
    PpIfLevel levels[ppIfMaxLevels + 1]; // levels 1..64
};

static PpCondState cond;

void ppIfInit()
{
    ppIfStackDepth = 0;
}

void ppIfEnd() {}

zqbool ppEvalCondition()
{
    parser.exprFlags |= efPpCondition;
    SyntaxNode *tree = exprParse();
    parser.exprFlags &= ~efPpCondition;
    if (tree == nullptr) {
        diagError(9, false, nullptr);
        return zqFalse;
    }
    // An identifier that names nothing became its name as a string literal.
    if (astStrLiteralSymOf(tree) != nullptr) {
        astDiscardTree(tree);
        return zqFalse;
    }
    if (tree->kind != nkConst) {
        diagError(11, false, nullptr);
        astDiscardTree(tree);
        return zqFalse;
    }
    bool isTrue = !astConstEqualsZero(tree);
    astDiscardTree(tree);
    return isTrue ? zqTrue : zqFalse;
}

// The current level, or null outside every level or beyond the 64 kept.
static PpIfLevel *currentLevel()
{
    if (ppIfStackDepth < 1 || ppIfStackDepth > ppIfMaxLevels)
        return nullptr;
    return &cond.levels[ppIfStackDepth];
}

void ppIfDirective()
{
    int32_t id = lexerTokenId(lfDirectiveLookup);
    zqbool value;
    if (id == pdIf) {
        lexerAdvance(lfCheckSuffix);
        value = ppEvalCondition();
    } else {
        lexerAdvance(lfCheckSuffix | lfNoExpand);
        LookupResult *found = ppLookupName();
        bool defined = found != nullptr && found->symbol != nullptr;
        value = (id == pdIfdef) == defined ? zqTrue : zqFalse;
        lexerAdvance(lfNone);
    }
    ppIfStackDepth++;
    PpIfLevel *level = currentLevel();
    if (level == nullptr) {
        // Deeper than the levels kept: one report, then nothing more is said.
        diagError(27, false, nullptr);
        diagSuppress();
        ppFinishLine();
        return;
    }
    level->value = value;
    level->elseCount = 0;
    if (value)
        ppFinishLine();
    else
        ppSkipFalseBlock();
}

void ppElseDirective()
{
    bool isElseIf = lexerTokenId(lfDirectiveLookup) == pdElseif;
    PpIfLevel *level = currentLevel();
    if (ppIfStackDepth == 0 || (level != nullptr && level->elseCount > 0)) {
        diagError(ppIfStackDepth == 0 ? 44 : 17, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, 0, zqFalse);
        return;
    }
    lexerAdvance(lfCheckSuffix);
    if (level == nullptr) {
        // A level beyond the 64 kept has no record: its branches all compile.
        if (isElseIf)
            ppEvalCondition();
        ppFinishLine();
        return;
    }
    if (isElseIf) {
        zqbool condition = ppEvalCondition();
        if (level->value) {
            ppSkipFalseBlock();
            return;
        }
        level->value = condition;
    } else {
        level->elseCount++;
        level->value = level->value ? zqFalse : zqTrue;
    }
    if (level->value)
        ppFinishLine();
    else
        ppSkipFalseBlock();
}

void ppEndifDirective()
{
    lexerAdvance(lfCheckSuffix);
    if (ppIfStackDepth == 0)
        diagError(44, false, nullptr);
    else
        ppIfStackDepth--;
}

void ppAssertDirective()
{
    if (!ppEvalCondition())
        diagError(308, false, nullptr);
}

void ppSkipFalseBlock()
{
    ppSkipping = zqTrue;
    ppFinishLine();
    if (lexerTokenId(0) == tkEol)
        lexerAdvance(lfNone);
    int32_t level = ppIfStackDepth;
    for (;;) {
        int32_t id = lexerTokenId(lfNone);
        if (id == tkEof) {
            // The level stays open: the parser's check at the end of the file
            // reports the missing #ENDIF once.
            ppSkipping = zqFalse;
            return;
        }
        if (id == '#') {
            lexerAdvance(lfDirectiveLookup);
            int32_t directive = lexerTokenId(lfDirectiveLookup);
            switch (directive) {
            case pdIf:
            case pdIfdef:
            case pdIfndef:
                level++;
                break;
            case pdElse:
            case pdElseif:
                if (level == ppIfStackDepth) {
                    ppSkipping = zqFalse;
                    ppElseDirective();
                    return;
                }
                break;
            case pdEndif:
                if (level == ppIfStackDepth) {
                    ppSkipping = zqFalse;
                    ppEndifDirective();
                    ppFinishLine();
                    return;
                }
                level--;
                break;
            default:
                if (directive < pdIf || directive > pdLookup)
                    diagError(17, false, nullptr);
                break;
            }
        }
        if (lexerTokenId(lfNone) != tkEol && lexerTokenId(lfNone) != tkEof)
            lexerSkipRestOfLine();
        if (lexerTokenId(lfNone) == tkEol)
            lexerAdvance(lfNone);
    }
}
