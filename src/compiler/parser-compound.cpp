// parser-compound: the stack of open blocks (push, pop, top, the same-kind
// chains), which statements a block allows, the report of a block left open,
// the skipper for refused blocks, the block-statement dispatcher and the
// statements that act on the stack alone: END, EXIT and CONTINUE.
#include "parser-compound.h"

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "rtl.h"
#include "stack.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb.h"

// ---- the stack and its chains ----

// The chain head of a kind that keeps one, else null.
static CompoundContext **chainOf(int32_t kind) {
    switch (kind) {
    case kwFor: return &parser.forChain;
    case kwDo: return &parser.doChain;
    case kwWhile: return &parser.whileChain;
    case kwSelect: return &parser.selectChain;
    case kwProcedure: return &parser.procChain;
    case kwWith: return &parser.withChain;
    default: return nullptr;
    }
}

CompoundContext *compoundPush(int32_t kind, int32_t allowMask) {
    auto *ctx = static_cast<CompoundContext *>(stackPushItem(&parser.compoundStack));
    ctx->kind = kind;
    ctx->allowMask = allowMask;
    ctx->scope = nullptr;
    ctx->previous = nullptr;
    if (CompoundContext **head = chainOf(kind)) {
        ctx->previous = *head;
        *head = ctx;
    }
    parser.innermostBlockKind = kind;
    return ctx;
}

void compoundPop(CompoundContext *ctx) {
    if (ctx == nullptr) return;
    if (CompoundContext **head = chainOf(ctx->kind)) {
        if (*head == ctx) *head = ctx->previous;
    }
    stackPopItem(&parser.compoundStack);
    auto *top = static_cast<CompoundContext *>(stackTopItem(&parser.compoundStack));
    parser.innermostBlockKind = top != nullptr ? top->kind : 0;
}

static CompoundContext *innermost() {
    return static_cast<CompoundContext *>(stackTopItem(&parser.compoundStack));
}

// A block that a one-line IF left open on its line ("IF c THEN DO") ends with
// the line: its scopes close, a SCOPE block gives back the flag it set, and
// the context leaves the stack and its chain, so that nothing, EXIT DO on
// the next line included, finds it afterwards.
void compoundCloseInner(CompoundContext *ctx) {
    CompoundContext *top = innermost();
    if (top == nullptr || top == ctx) return;
    compoundReportUnclosed();
    while ((top = innermost()) != nullptr && top != ctx) {
        if (top->scope != nullptr) astCloseScope(top->scope);
        top->scope = nullptr;
        if (top->kind == kwFor && top->forLoop.outerScope != nullptr)
            astCloseScope(top->forLoop.outerScope);
        if (top->kind == kwSelect && top->select.outerScope != nullptr)
            astCloseScope(top->select.outerScope);
        if (top->kind == kwScope) {
            if (top->scopeBlock.wasInScope != zqFalse) parser.exprFlags |= efInScopeBlock;
            else parser.exprFlags &= ~efInScopeBlock;
        }
        compoundPop(top);
    }
}

// The error of a closer met with no block open, by the kind it closes.
static ErrorId withoutErrorOf(int32_t kind) {
    switch (kind) {
    case kwIf: return 110;
    case kwSelect: return 111;
    case kwWhile: return 108;
    case kwDo: return 106;
    case kwWith: return 109;
    case kwFor: return 107;
    case kwScope: return 113;
    case kwNamespace: return 114;
    case kwExtern: return 115;
    default: return 112;
    }
}

// The "Expected 'END ...'" error of an open block.
static ErrorId unclosedErrorOf(const CompoundContext *ctx) {
    switch (ctx->kind) {
    case kwIf: return 32;
    case kwSelect: return 35;
    case kwWhile: return 30;
    case kwDo: return 29;
    case kwWith: return 60;
    case kwFor: return 13;
    case kwScope: return 95;
    case kwNamespace: return 121;
    case kwExtern: return 124;
    case kwType: return 19;
    default: break;
    }
    switch (ctx->proc.procKeyword) {
    case kwSub: return 125;
    case kwConstructor: return 127;
    case kwDestructor: return 128;
    case kwOperator: return 129;
    case kwProperty: return 130;
    default: return 126;
    }
}

CompoundContext *compoundTop(int32_t kind, zqbool report) {
    CompoundContext *top = innermost();
    if (top != nullptr && top->kind == kind) return top;
    if (report != zqFalse) {
        if (top != nullptr) compoundReportUnclosed();
        else diagError(withoutErrorOf(kind), false, nullptr);
    }
    return nullptr;
}

zqbool compoundReportUnclosed() {
    CompoundContext *top = innermost();
    if (top == nullptr) return zqTrue;
    diagError(unclosedErrorOf(top), false, nullptr);
    return zqFalse;
}

static bool atModuleLevel() {
    return parser.currentProc == nullptr || parser.currentProc == core.mainProc;
}

zqbool compoundAllowed(int32_t category) {
    CompoundContext *top = innermost();
    if (top == nullptr || (top->allowMask & category) != 0) return zqTrue;
    ErrorId err;
    if (top->kind == kwSelect) err = 62;
    else if (!atModuleLevel()) err = 61;
    else if (symtab.currentContext != nullptr && symtab.currentContext != &symtab.globalNs &&
             symtab.currentContext->symClass == scNamespace)
        err = 122;
    else err = 96;
    diagErrorAt(err, nullptr, 0, 0, nullptr);
    return zqFalse;
}

void compoundReset() {
    parser.forChain = nullptr;
    parser.doChain = nullptr;
    parser.whileChain = nullptr;
    parser.selectChain = nullptr;
    parser.procChain = nullptr;
    parser.withChain = nullptr;
    parser.innermostBlockKind = 0;
}

// ---- skipping a refused block ----

static bool isStatementEnd(int32_t id) {
    return id == tkEol || id == tkEof || id == tkStatementSep || id == tkComment || id == tkRem;
}

// Whether the token after THEN makes a block IF.
static bool thenOpensBlock(int32_t next) {
    if (next == tkEol || next == tkEof || next == tkComment) return true;
    if (next == tkStatementSep || next == tkRem) return core.optionValues.dialect != dlQb;
    return false;
}

// The closers that stand alone instead of behind END.
static bool isBareCloser(int32_t keyword) {
    return keyword == kwWend || keyword == kwLoop || keyword == kwNext;
}

// Skips the rest of a NEXT statement; the number of loops it closes.
static int32_t skipNextNames(int32_t lexFlags) {
    int32_t closed = 1, depth = 0;
    for (int32_t id = lexerTokenId(lexFlags); !isStatementEnd(id); id = lexerTokenId(lexFlags)) {
        if (id == '(') depth++;
        else if (id == ')' && depth > 0) depth--;
        else if (id == ',' && depth == 0) closed++;
        lexerAdvance(lexFlags);
    }
    return closed;
}

// A block's keyword opens a nested block only where a statement begins
// (never behind EXIT, END, DECLARE, DO, LOOP or inside an expression), FUNCTION
// not in a result assignment, IF only in its multi-line form (decided at its
// THEN). The bare closers WEND, LOOP and NEXT (NEXT i, j closing two) and
// ENDIF count as well as END <keyword>. A stray keyword therefore never lets
// the skip run past its own block; at worst the skip ends at the end of file.
void parseSkipBlock(int32_t openKeyword, int32_t endKeyword, int32_t lexFlags) {
    if (openKeyword < 0) {
        parseRecoverTo(-1, zqFalse, lexFlags, zqFalse);
        return;
    }
    if (endKeyword < 0) endKeyword = openKeyword;
    int32_t depth = 0;
    bool inComment = false, atStart = true, pendingIf = false, lineNumberOk = true;
    bool oneLineIf = false; // the line holds a one-line IF, whose END IF closes nothing
    for (;;) {
        int32_t id = lexerTokenId(lexFlags);
        if (id == tkEof) return;
        if (id == tkEol) {
            inComment = false;
            pendingIf = oneLineIf = false;
            // A one-line IF was the whole block.
            if (depth == 0) return;
            atStart = lineNumberOk = true;
            lexerAdvance(lexFlags);
            continue;
        }
        if (id == tkComment || id == tkRem) inComment = true;
        if (inComment) {
            lexerAdvance(lexFlags);
            continue;
        }
        bool wasStart = atStart;
        atStart = false;
        bool trailingEndIf = oneLineIf && openKeyword == kwIf &&
                             (id == kwEndif || (id == kwEnd && lexerLookaheadId(1, lexFlags) == kwIf));
        if (trailingEndIf) {
            if (id == kwEnd) lexerAdvance(lexFlags);
        } else if (id == kwEnd && lexerLookaheadId(1, lexFlags) == endKeyword && !isBareCloser(endKeyword)) {
            lexerAdvance(lexFlags);
            if (--depth <= 0) {
                lexerAdvance(lexFlags);
                return;
            }
        } else if (wasStart && (id == endKeyword || (openKeyword == kwIf && id == kwEndif)) &&
                   (isBareCloser(id) || id == kwEndif)) {
            lexerAdvance(lexFlags);
            depth -= id == kwNext ? skipNextNames(lexFlags) : 1;
            if (depth <= 0) {
                // The condition of LOOP WHILE or UNTIL belongs to the block.
                if (id == kwLoop) parseRecoverTo(-1, zqFalse, lexFlags, zqFalse);
                return;
            }
            continue;
        } else if (wasStart && id == openKeyword &&
                   !(id == kwFunction && lexerLookaheadId(1, lexFlags) == tkEq)) {
            if (id == kwIf) pendingIf = true;
            else depth++;
        } else if (pendingIf && id == kwThen) {
            pendingIf = false;
            if (thenOpensBlock(lexerLookaheadId(1, lexFlags))) {
                depth++;
            } else {
                atStart = oneLineIf = true; // the statement of a one-line IF
            }
        } else if (id == tkStatementSep || id == kwElse) {
            atStart = true;
        } else if (wasStart && (id == kwPublic || id == kwPrivate || id == kwStatic)) {
            atStart = true; // PUBLIC, PRIVATE, STATIC before a procedure keyword
        } else if (wasStart && lineNumberOk && lexerTokenClass(lexFlags) == tcNumber) {
            atStart = true; // a line number
        }
        lineNumberOk = false;
        lexerAdvance(lexFlags);
    }
}

// ---- the dispatcher ----

static zqbool runOrSkip(zqbool (*statement)(), int32_t openKeyword, int32_t endKeyword) {
    if (compoundAllowed(ccExecutable) != zqFalse) return statement();
    parseSkipBlock(openKeyword, endKeyword, lfNone);
    return zqFalse;
}

zqbool stmtCompound() {
    int32_t id = lexerTokenId(lfNone);
    if (core.optionValues.dialect == dlQb && lexerCurrent->current->dtype != int32_t(typeNone))
        return zqFalse;
    switch (id) {
    case kwIf: return runOrSkip(stmtIf, kwIf, -1);
    case kwSelect: return runOrSkip(stmtSelect, kwSelect, -1);
    case kwWhile: return runOrSkip(stmtWhile, kwWhile, kwWend);
    case kwDo: return runOrSkip(stmtDo, kwDo, kwLoop);
    case kwWith: return runOrSkip(stmtWith, kwWith, -1);
    case kwFor: return runOrSkip(stmtFor, kwFor, kwNext);
    case kwScope: return runOrSkip(stmtScope, kwScope, -1);
    case kwElse:
    case kwElseif: return stmtElse();
    case kwCase: return stmtCase();
    case kwWend: return stmtWend();
    case kwLoop: return stmtLoop();
    case kwNext: return stmtNext();
    case kwEndif: return stmtEndIf();
    case kwNamespace: return stmtNamespace();
    case kwUsing: return stmtUsing();
    case kwExtern: return stmtExtern();
    case kwExit: return stmtExit();
    case kwContinue: return stmtContinue();
    case kwEnd: {
        int32_t nextClass = lexerLookaheadClass(1, lfNone);
        if (nextClass == tcKeyword || nextClass == tcSharedKeyword) return stmtEndBlock();
        if (compoundAllowed(ccExecutable) != zqFalse) return stmtEnd();
        parseSkipBlock(-1, -1, lfNone);
        return zqFalse;
    }
    default: return zqFalse;
    }
}

// ---- END ----

// END [exit code]
zqbool stmtEnd() {
    lexerAdvance(lfCheckSuffix);
    int32_t id = lexerTokenId(lfNone);
    SyntaxNode *code = nullptr;
    if (!isStatementEnd(id) && id != kwElse && id != kwEndif && id != kwEnd) {
        code = exprParse();
        if (code == nullptr) diagError(9, false, nullptr);
    }
    rtlBuildProgramEnd(code);
    return zqTrue;
}

// END followed by a keyword
zqbool stmtEndBlock() {
    switch (lexerLookaheadId(1, lfNone)) {
    case kwIf: return stmtEndIf();
    case kwElse:
    case kwEndif:
    case kwEnd:
        if (compoundAllowed(ccExecutable) != zqFalse) return stmtEnd();
        parseSkipBlock(-1, -1, lfNone);
        return zqFalse;
    case kwSelect: return stmtEndSelect();
    case kwWith: return stmtEndWith();
    case kwScope: return stmtEndScope();
    case kwNamespace: return stmtEndNamespace();
    case kwExtern: return stmtEndExtern();
    case kwSub:
    case kwFunction:
    case kwConstructor:
    case kwDestructor:
    case kwOperator:
    case kwProperty: return stmtProcEnd();
    default:
        lexerAdvance(lfCheckSuffix);
        diagError(33, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
}

// ---- EXIT and CONTINUE ----

// The loop and SELECT kinds that EXIT and CONTINUE name, with their errors.
struct BlockJumpRow {
    int32_t kind;
    ErrorId outside;  // no block of the kind open
    ErrorId expected; // another keyword behind ','
    ErrorId noOuter;  // ',' with no outer block left
};

constexpr BlockJumpRow blockJumpRows[] = {
    {kwFor, 239, 243, 247},
    {kwDo, 240, 244, 248},
    {kwWhile, 241, 245, 249},
    {kwSelect, 242, 246, 250},
};

static const BlockJumpRow *blockJumpRowOf(int32_t kind, bool withSelect) {
    for (const BlockJumpRow &row : blockJumpRows)
        if (row.kind == kind && (withSelect || kind != kwSelect)) return &row;
    return nullptr;
}

static SymbolRecord *exitLabelOf(const CompoundContext *ctx) {
    switch (ctx->kind) {
    case kwFor: return ctx->forLoop.exitLabel;
    case kwDo: return ctx->doLoop.exitLabel;
    case kwWhile: return ctx->whileLoop.exitLabel;
    default: return ctx->select.exitLabel;
    }
}

static SymbolRecord *continueLabelOf(const CompoundContext *ctx) {
    switch (ctx->kind) {
    case kwFor: return ctx->forLoop.continueLabel;
    case kwDo: return ctx->doLoop.continueLabel;
    default: return ctx->whileLoop.startLabel;
    }
}

// kind [, kind ...] at the current token: the block reached, or null after
// an error (reported).
static CompoundContext *walkBlockList(const BlockJumpRow &row) {
    CompoundContext *ctx = *chainOf(row.kind);
    if (ctx == nullptr) {
        diagError(row.outside, false, nullptr);
        return nullptr;
    }
    lexerAdvance(lfCheckSuffix);
    while (lexerTokenId(lfNone) == ',') {
        lexerAdvance(lfNone);
        if (lexerTokenId(lfNone) != row.kind) {
            diagError(row.expected, false, nullptr);
            return nullptr;
        }
        ctx = ctx->previous;
        if (ctx == nullptr) {
            diagError(row.noOuter, false, nullptr);
            return nullptr;
        }
        lexerAdvance(lfCheckSuffix);
    }
    return ctx;
}

static bool procHasResult(const SymbolRecord *proc) {
    return typeLow(proc->type) != btAny;
}

constexpr uint32_t procKindFlags = pfConstructor | pfDestructor | pfOperator | pfProperty | pfDeletingDtor;

// EXIT FUNCTION, OPERATOR or PROPERTY: the result leaves by its name.
static bool resultStyleCheck(SymbolRecord *proc) {
    symtabEnsureProcExt(proc);
    ProcExtension *ext = proc->proc.ext;
    if ((ext->resultMarks & 0x1) != 0 && symtabTypeHasCtor(proc->type, proc->subtype) != zqFalse &&
        (proc->procFlags & pfResultByRef) == 0) {
        diagError(180, false, nullptr);
        return false;
    }
    ext->resultMarks |= 0x2;
    return true;
}

// The error of EXIT <procedure keyword> in the procedure, 0 when it may leave.
static ErrorId procExitError(int32_t keyword, SymbolRecord *proc) {
    uint32_t flags = proc != nullptr ? proc->procFlags : 0;
    switch (keyword) {
    case kwSub: return proc == nullptr || procHasResult(proc) || (flags & procKindFlags) != 0 ? 253 : 0;
    case kwFunction:
        return proc == nullptr || !procHasResult(proc) || (flags & procKindFlags) != 0 ? 254 : 0;
    case kwConstructor: return (flags & pfConstructor) == 0 ? 165 : 0;
    case kwDestructor: return (flags & pfDestructor) == 0 ? 166 : 0;
    case kwOperator: return (flags & pfOperator) == 0 ? 144 : 0;
    default: return (flags & pfProperty) == 0 ? 193 : 0;
    }
}

static bool exitProcedure(int32_t keyword) {
    CompoundContext *ctx = parser.procChain;
    SymbolRecord *proc = ctx != nullptr && ctx->proc.exitLabel != nullptr ? parser.currentProc : nullptr;
    ErrorId err = procExitError(keyword, proc);
    if (err != 0) {
        diagError(err, false, nullptr);
        return false;
    }
    if ((keyword == kwFunction || keyword == kwOperator || keyword == kwProperty) &&
        !resultStyleCheck(proc))
        return false;
    lexerAdvance(lfCheckSuffix);
    astMakeScopeBreak(ctx->proc.exitLabel);
    return true;
}

// EXIT kind [, kind ...]
zqbool stmtExit() {
    lexerAdvance(lfCheckSuffix);
    if (compoundAllowed(ccDeclaration) == zqFalse) {
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    int32_t id = lexerTokenId(lfNone);
    bool ok = false;
    if (const BlockJumpRow *row = blockJumpRowOf(id, true)) {
        if (CompoundContext *ctx = walkBlockList(*row)) {
            astMakeScopeBreak(exitLabelOf(ctx));
            ok = true;
        }
    } else if (id >= kwSub && id <= kwProperty) {
        ok = exitProcedure(id);
    } else {
        diagError(251, false, nullptr);
    }
    if (!ok) parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
    return zqTrue;
}

// CONTINUE kind [, kind ...]
zqbool stmtContinue() {
    lexerAdvance(lfCheckSuffix);
    bool ok = false;
    if (const BlockJumpRow *row = blockJumpRowOf(lexerTokenId(lfNone), false)) {
        if (CompoundContext *ctx = walkBlockList(*row)) {
            astMakeScopeBreak(continueLabelOf(ctx));
            ok = true;
        }
    } else {
        diagError(252, false, nullptr);
    }
    if (!ok) parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
    return zqTrue;
}

// ---- the procedure end, until it is built ----

[[gnu::weak]] zqbool stmtProcEnd() { return zqFalse; }

// ---- module start and end ----

void compoundModuleInit() {
    caseItemsStart();
    caseTableStart();
}

void compoundModuleEnd() {}
