// parser-kw: the dispatchers of the keyword statements and functions that
// have a syntax of their own (PRINT with its separators, OPEN with its
// clauses, MID as a target, ...): plain switches on the keyword's token id.
#include <cctype>
#include <string>

#include "ast-expr.h"
#include "diag.h"
#include "lex.h"
#include "parser.h"

void kwRequireOpen() {
    if (!lexerEatToken('(', lfNone)) diagError(6, false, nullptr);
}

void kwRequireComma() {
    if (!lexerEatToken(',', lfNone)) diagError(16, false, nullptr);
}

void kwRequireClose() {
    if (!lexerEatToken(')', lfNone)) {
        diagError(7, false, nullptr);
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
    }
}

// The keyword statements with a syntax of their own: one row each, the
// routine called once the block allows an executable statement.
using KeywordStatementRoutine = zqbool (*)(int32_t id);

static zqbool eraseStatement(int32_t) { return stmtErase(); }
static zqbool swapStatement(int32_t) { return stmtSwap(); }
static zqbool lineInputStatement(int32_t) { return stmtLineInput(); }
static zqbool inputStatement(int32_t) { return stmtInput(); }
static zqbool pokeStatement(int32_t) { return stmtPoke(); }
static zqbool onStatement(int32_t) { return stmtOn(); }
static zqbool writeStatement(int32_t) { return stmtWrite(); }
static zqbool errorStatement(int32_t) { return stmtError(); }
static zqbool errAssignStatement(int32_t) { return stmtErrAssign(); }
static zqbool midStatement(int32_t) { return stmtMidAssign(); }
static zqbool remStatement(int32_t) { return stmtCommentSkip(lfNone); }
// VIEW PRINT, WIDTH and COLOR are taken when they built a tree.
static zqbool viewPrintStatement(int32_t) { return parseViewPrint(zqFalse) != nullptr ? zqTrue : zqFalse; }
static zqbool widthStatement(int32_t) { return parseWidth(zqFalse) != nullptr ? zqTrue : zqFalse; }
static zqbool colorStatement(int32_t) { return parseColor(zqFalse) != nullptr ? zqTrue : zqFalse; }

struct KeywordStatementRow {
    int32_t id;
    KeywordStatementRoutine routine;
};

static constexpr KeywordStatementRow keywordStatements[] = {
    {kwReturn, stmtJump},          {kwGoto, stmtJump},            {kwGosub, stmtJump},
    {kwResume, stmtJump},          {'?', stmtPrint},              {kwPrint, stmtPrint},
    {kwLprint, stmtPrint},         {kwRestore, stmtData},         {kwRead, stmtData},
    {kwData, stmtData},            {kwErase, eraseStatement},     {kwSwap, swapStatement},
    {kwLine, lineInputStatement},  {kwInput, inputStatement},     {kwPoke, pokeStatement},
    {kwOpen, stmtFileStatement},   {kwClose, stmtFileStatement},  {kwSeek, stmtFileStatement},
    {kwPut, stmtFileStatement},    {kwGet, stmtFileStatement},    {kwLock, stmtFileStatement},
    {kwName, stmtFileStatement},   {kwUnlock, stmtFileStatement}, {kwOn, onStatement},
    {kwWrite, writeStatement},     {kwError, errorStatement},     {kwErr, errAssignStatement},
    {kwView, viewPrintStatement},  {kwMid, midStatement},         {kwLset, stmtLsetRset},
    {kwRset, stmtLsetRset},        {kwWidth, widthStatement},     {kwColor, colorStatement},
    {kwCvaStart, stmtCvaStatement}, {kwCvaEnd, stmtCvaStatement}, {kwCvaCopy, stmtCvaStatement},
};

// The keyword's routine; REM has one only in the qb dialect; null when none.
static KeywordStatementRoutine statementRoutine(int32_t id) {
    if (id == kwRem)
        return coreOptionGet(optDialect) == dlQb ? remStatement : nullptr;
    for (const KeywordStatementRow &row : keywordStatements)
        if (row.id == id)
            return row.routine;
    return nullptr;
}

zqbool builtinStmtDispatch(int32_t tokenId) {
    int32_t id = tokenId;
    if (id == -1) {
        id = lexerTokenId(lfNone);
        int32_t tokenClass = lexerTokenClass(lfNone);
        if (tokenClass != tcKeyword && tokenClass != tcSharedKeyword) {
            if (id != '?')
                return zqFalse;
        } else if (coreOptionGet(optDialect) == dlQb && lexerCurrent->current->suffix != 0) {
            // PRINT$ and the like are names in the qb dialect.
            return zqFalse;
        }
    }
    if (KeywordStatementRoutine routine = statementRoutine(id)) {
        if (!compoundAllowed(ccExecutable)) {
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return zqFalse;
        }
        if (routine(id))
            return zqTrue;
    }
    // LINE not followed by INPUT, VIEW not by PRINT, PUT and GET not by '#'.
    return gfxStmtDispatch(id);
}

// '[ ]', '->' and a call through a procedure pointer after the value.
static SyntaxNode *postfix(SyntaxNode *tree) {
    return exprPostfixOps(tree, zqFalse, (parser.exprFlags & efArrayNeedsIndex) ? zqTrue : zqFalse);
}

// The function of a keyword; null when the keyword names none (or after an
// error without replacement).
static SyntaxNode *keywordFunction(int32_t id, bool *noFallback) {
    *noFallback = false;
    switch (id) {
    case kwMkd:
    case kwMks:
    case kwMki:
    case kwMkl:
    case kwMkshort:
    case kwMklongint:
        return exprMkx(id);
    case kwCvd:
    case kwCvs:
    case kwCvi:
    case kwCvl:
    case kwCvshort:
    case kwCvlongint:
        return exprCvx(id);
    case kwAsc:
        return exprAsc();
    case kwChr:
        return exprChr(zqFalse);
    case kwWchr:
        return exprChr(zqTrue);
    case kwString:
    case kwWstring:
    case kwStr:
    case kwWstr:
    case kwMid:
    case kwInstr:
    case kwInstrrev:
    case kwTrim:
    case kwRtrim:
    case kwLtrim:
    case kwLcase:
    case kwUcase:
        return exprStringFunction(id);
    case kwAbs:
    case kwSgn:
    case kwFix:
    case kwFrac:
    case kwSin:
    case kwAsin:
    case kwCos:
    case kwAcos:
    case kwTan:
    case kwAtn:
    case kwSqr:
    case kwLog:
    case kwExp:
    case kwInt:
    case kwAtan2:
        return exprMathFunction(id, zqFalse);
    case kwLen:
    case kwSizeof:
        return exprLenSizeof(id, zqFalse);
    case kwPeek:
        return exprPeek();
    case kwLbound:
    case kwUbound:
        return exprArrayBound(id);
    case kwOpen:
    case kwClose:
    case kwSeek:
    case kwPut:
    case kwGet:
    case kwInput:
    case kwWinput:
    case kwName:
        return exprFileFunction(id);
    case kwErr:
        return exprErr();
    case kwIif: {
        *noFallback = true;
        SyntaxNode *tree = exprIif();
        return tree != nullptr ? postfix(tree) : nullptr;
    }
    case kwVaFirst:
        return exprVaFirst();
    case kwCvaArg:
        return exprCvaArg();
    case kwCbool:
    case kwCbyte:
    case kwCubyte:
    case kwCshort:
    case kwCushort:
    case kwCint:
    case kwCuint:
    case kwClng:
    case kwCulng:
    case kwClngint:
    case kwCulngint:
    case kwCsng:
    case kwCdbl:
    case kwCsign:
    case kwCunsg:
        *noFallback = true;
        return exprConversion(id);
    case kwType: {
        *noFallback = true;
        SyntaxNode *tree = exprTypeInit();
        return tree != nullptr ? postfix(tree) : nullptr;
    }
    case kwView:
        return parseViewPrint(zqTrue);
    case kwWidth:
        return parseWidth(zqTrue);
    case kwColor:
        return parseColor(zqTrue);
    case kwScreen:
    case kwScreenQb:
        return parseScreenFunction();
    case kwThreadcall:
        return exprThreadCall();
    default:
        return nullptr;
    }
}

SyntaxNode *builtinFuncDispatch(SymbolRecord *keyword) {
    int32_t id = keyword->kw.tokenId;
    // In a preprocessor condition a keyword without its argument list stands
    // for its own name.
    if (parser.exprFlags & efPpCondition) {
        int32_t next = lexerLookaheadId(1, lfNone);
        if (next != '(' && !(id == kwType && next == tkLess)) {
            std::string name = lexerTokenText();
            for (char &c : name)
                c = char(toupper(static_cast<unsigned char>(c)));
            lexerAdvance(lfNone);
            return astMakeZstrLiteral(name.c_str());
        }
    }
    bool noFallback;
    SyntaxNode *tree = keywordFunction(id, &noFallback);
    if (tree == nullptr && !noFallback)
        tree = gfxFuncDispatch(id);
    return tree;
}
