// ast-proc: procedure trees. A procedure under construction is a PROC node
// whose statements are chained from its left (first) to its right (last)
// child. Procedures are opened and closed around their bodies, every
// statement passes the statement pre-pass on its way in, and a closed
// procedure is emitted at once or waits until the module's implicit
// procedure closes (private ones are then emitted only when used).
#include <cstdlib>

#include "ast-areas.h"
#include "ast-arg.h"
#include "ast.h"
#include "diag.h"
#include "rtl.h"
#include "symb-proc.h"
#include "symb-udt.h"
#include "symb.h"

// Closes in progress: generated procedures are opened and closed while
// another procedure's close or emission runs, and only the outermost close
// decides about emission. Kept across modules.
static int32_t closeNesting;

// ---- procedure registry ----

void astProcRegistryStart() {
    astState.procHead = astState.procTail = nullptr;
    astState.astCurProc = nullptr;
    astModuleInitListStart();
}

void astProcRegistryEnd() {
    // Procedures still waiting (a module that ended with errors) are walked
    // without emission, so that what their statements own is freed.
    while (astState.procHead != nullptr) astEmitProcedure(astState.procHead, zqFalse);
    astModuleInitListEnd();
    astState.astCurProc = nullptr;
}

static void procListAppend(SyntaxNode *node) {
    node->prev = astState.procTail;
    node->next = nullptr;
    if (astState.procTail != nullptr) astState.procTail->next = node;
    else astState.procHead = node;
    astState.procTail = node;
}

static void procListUnlink(SyntaxNode *node) {
    if (node->prev != nullptr) node->prev->next = node->next;
    else astState.procHead = node->next;
    if (node->next != nullptr) node->next->prev = node->prev;
    else astState.procTail = node->prev;
    node->prev = node->next = nullptr;
}

// ---- the symbol-table context of a procedure body ----
// While a body is open or emitted, the procedure is the symbol table's
// current context: symbols made without an explicit list (labels,
// temporaries) go to its local list.

static void pushProcContext(SymbolRecord *proc) {
    symtabPushContext(proc, zqFalse);
}

static void popProcContext() {
    symtabPopContext(zqFalse);
}

// ---- small queries ----

static SymbolRecord *procOf(const SyntaxNode *node) {
    return node->sym;
}

static bool isNaked(const SymbolRecord *proc) {
    return (proc->procFlags & pfNaked) != 0;
}

static bool isPrivate(const SymbolRecord *proc) {
    return (proc->attrs & saPrivate) != 0;
}

// Arguments that wait for a callee defined further on: the procedure waits
// for the end of the module too.
static bool hasWaitingArgs(const SymbolRecord *proc) {
    return proc->proc.ext != nullptr && proc->proc.ext->waitingArgCalls != 0;
}

static bool hasResult(const SymbolRecord *proc) {
    return proc->type != typeNone && typeLow(proc->type) != btAny;
}

static SymbolRecord *labelWord(const SyntaxNode *node, int32_t word) {
    return astPayloadPtr<SymbolRecord>(node, word);
}

// The scope level and current procedure the parser sees while node's body is
// built or emitted.
static void enterProcNode(SyntaxNode *node) {
    SymbolRecord *proc = procOf(node);
    astState.astCurProc = node;
    astState.astCurScope = node;
    parser.scopeLevel = node->payload[pwIsMain] != 0 ? 0 : 1;
    parser.currentProc = proc;
    parser.currentScope = proc;
}

// ---- statement pre-pass ----

// A runtime-library call used as a statement drops its result.
static SyntaxNode *dropRtlCallResult(SyntaxNode *stmt) {
    if (stmt->kind == nkCall && stmt->payload[0] != 0 && stmt->dtype != 0)
        astSetTypeDeep(stmt, 0, nullptr);
    return stmt;
}

static SyntaxNode *expandInitLists(SyntaxNode *stmt) {
    return astState.astPendingInitLists > 0 ? astInitListExpandInStatement(stmt) : stmt;
}

static SyntaxNode *lowerBitfields(SyntaxNode *stmt) {
    return astState.pendingBitfields > 0 ? astLowerBitfields(stmt) : stmt;
}

// The destructions of the temporaries the statement left pending follow it.
static SyntaxNode *attachPendingDtors(SyntaxNode *stmt) {
    if (!astState.pendingDtorFlush) return stmt;
    SyntaxNode *dtors = astPendingDtorsFlush(0);
    return dtors != nullptr ? astMakeLink(stmt, dtors, 0) : stmt;
}

AstPrepassStep astPrepassSteps[astPrepassStepCount] = {
    dropRtlCallResult, expandInitLists,      lowerBitfields, astRunOptimizerPasses,
    astRewriteAssignments, astFoldLiteralConcat, attachPendingDtors,
};

SyntaxNode *astStatementPrepass(SyntaxNode *stmt) {
    // A statement too deep for the passes after this one is refused whole.
    if (astTreeDeeperThan(stmt, astTreeDepthLimit)) {
        diagErrorAt(27, nullptr, 0, 0, nullptr);
        astDiscardTree(stmt);
        return nullptr;
    }
    for (int32_t i = 0; i < astPrepassStepCount && stmt != nullptr; i++)
        stmt = astPrepassSteps[i](stmt);
    return stmt;
}

// ---- statement lists ----

static void linkAfter(SyntaxNode *proc, SyntaxNode *stmt, SyntaxNode *after) {
    if (after == nullptr) {
        stmt->prev = nullptr;
        stmt->next = proc->l;
        if (proc->l != nullptr) proc->l->prev = stmt;
        else proc->r = stmt;
        proc->l = stmt;
        return;
    }
    stmt->prev = after;
    stmt->next = after->next;
    if (after->next != nullptr) after->next->prev = stmt;
    else proc->r = stmt;
    after->next = stmt;
}

// Runs the statement through the pre-pass and links what comes out after
// `after` (the procedure's last statement when appending; null links it first).
static SyntaxNode *prepassAndLink(SyntaxNode *stmt, bool append, SyntaxNode *after) {
    SyntaxNode *proc = astState.astCurProc;
    stmt = astStatementPrepass(stmt);
    if (stmt == nullptr) return nullptr;
    if (proc == nullptr) {
        astDiscardTree(stmt);
        return nullptr;
    }
    linkAfter(proc, stmt, append ? proc->r : after);
    return stmt;
}

SyntaxNode *astAddStatement(SyntaxNode *stmt) {
    return prepassAndLink(stmt, true, nullptr);
}

SyntaxNode *astInsertStatementAfter(SyntaxNode *stmt, SyntaxNode *after) {
    return prepassAndLink(stmt, false, after);
}

void astAddAtProcStart(SyntaxNode *stmt) {
    SyntaxNode *proc = astState.astCurProc;
    if (stmt == nullptr || proc == nullptr) return;
    zqbool savedFlush = astState.pendingDtorFlush;
    astState.pendingDtorFlush = zqFalse;
    SyntaxNode *point = astPayloadPtr<SyntaxNode>(proc, pwInitInsertPoint);
    if (point == nullptr) point = proc->l;
    SyntaxNode *inserted =
        point != nullptr ? astInsertStatementAfter(stmt, point) : astAddStatement(stmt);
    if (inserted != nullptr) astSetPayloadPtr(proc, pwInitInsertPoint, inserted);
    astState.pendingDtorFlush = savedFlush;
}

SyntaxNode *astFirstRealStatement(const SyntaxNode *procNode) {
    for (SyntaxNode *stmt = procNode->l; stmt != nullptr; stmt = stmt->next) {
        switch (stmt->kind) {
        case nkNop:
        case nkLabel:
        case nkDecl:
        case nkLit:
        case nkDataStmt:
        case nkDbg: continue;
        default: return stmt;
        }
    }
    return nullptr;
}

// ---- open and close ----

void astOpenProcedure(SymbolRecord *proc, zqbool isMain) {
    SyntaxNode *node = astNewNode(nkProc, astNoType, nullptr);
    for (int64_t &word : node->payload) word = 0;
    node->sym = proc;
    procListAppend(node);

    proc->proc.locals = {proc, nullptr, nullptr};
    symtabEnsureProcExt(proc);
    proc->proc.ext->sourceFile = core.inputFile.includedItem;
    node->payload[pwIsMain] = isMain ? zqTrue : zqFalse;
    enterProcNode(node);
    pushProcContext(proc);

    astSetPayloadPtr(node, pwInitLabel, symtabCreateLabel(nullptr, lcfDefine));
    astSetPayloadPtr(node, pwExitLabel, symtabCreateLabel(nullptr, 0));
    node->payload[pwStmtAtOpen] = parser.stmtCounter;

    irActiveTable.slotProcBeginLine(proc);
    if (!isNaked(proc)) {
        astDeclareParams(proc);
        if (hasResult(proc)) symtabAddResultVar(proc);
    }
    ProcExtension *ext = proc->proc.ext;
    ext->savedErrHandler = ext->savedErrModule = ext->savedErrFunction = nullptr;
    ext->stmtAtStart = parser.stmtCounter;

    if ((proc->status & ssMainProc) != 0) {
        // The program start-up code, from the argument count and vector.
        SymbolRecord *argc = proc->proc.params.head;
        SymbolRecord *argv = argc != nullptr ? argc->next : nullptr;
        SyntaxNode *argcVar = argc != nullptr && argc->param.var != nullptr
                                  ? astMakeVar(argc->param.var, 0, typeNone, nullptr)
                                  : nullptr;
        SyntaxNode *argvVar = argv != nullptr && argv->param.var != nullptr
                                  ? astMakeVar(argv->param.var, 0, typeNone, nullptr)
                                  : nullptr;
        core.mainInitCall = rtlBuildProgramInit(argcVar, argvVar);
    } else if ((proc->procFlags & (pfDestructor | pfDeletingDtor)) != 0 && !isNaked(proc)) {
        astAddStatement(astComposeVptrInit(proc));
    }
    astAddStatement(astMakeLabel(labelWord(node, pwInitLabel), zqTrue));
}

enum class Emission { none, now, withDelayed, drop };

zqbool astCloseProcedure(zqbool programEnd) {
    SyntaxNode *node = astState.astCurProc;
    if (node == nullptr) return zqFalse;
    SymbolRecord *proc = procOf(node);
    closeNesting++;
    node->payload[pwStmtAtClose] = parser.stmtCounter;

    if (diagErrorCount() == 0) {
        if ((proc->procFlags & pfConstructor) != 0 && !isNaked(proc) &&
            (proc->status & ssImplicitCtorCode) == 0) {
            astAddImplicitCtorCode(proc);
            proc->status |= ssImplicitCtorCode;
        }
        astAddScopeVarDtors(proc->proc.locals.head);
    }

    SymbolRecord *exitLabel = labelWord(node, pwExitLabel);
    if (exitLabel != nullptr) exitLabel->label.defined = zqTrue;
    astAddStatement(astMakeLabel(exitLabel, zqTrue));

    bool ok = symtabReportUndefinedLabels(proc->proc.locals.head) == 0;
    if (ok) {
        if ((proc->procFlags & pfDestructor) != 0 && !isNaked(proc)) astAddImplicitDtorCode(proc);
        if ((proc->procFlags & pfDeletingDtor) != 0 && !isNaked(proc)) astAddDeletingDtorCode(proc);
        if (node->payload[pwBreakHead] != 0 && !astScopeBreakChecks(node)) ok = false;
        astGosubRelease(proc);
        if (!isNaked(proc)) {
            astAddProfileHook(proc);
            astAddErrorLocationCode(proc);
        }
        if (programEnd && node->payload[pwIsMain] != 0) rtlBuildProgramEnd(nullptr);
        if (hasResult(proc) && !isNaked(proc)) {
            astAddResultCtorCall(proc);
            astAddResultLoad(proc);
        }
    }
    irActiveTable.slotProcEndLine(proc);

    // Which emission runs: a failed procedure is dropped at once (its tree is
    // walked without emission before its symbols go); the implicit procedure
    // takes every waiting procedure along; others go at once or wait.
    Emission emission = Emission::none;
    if (diagErrorCount() != 0 || !ok) {
        emission = Emission::drop;
    } else {
        proc->status |= ssClosedOk;
        if (closeNesting == 1) {
            if (node->payload[pwIsMain] != 0)
                emission = Emission::withDelayed;
            else if (!isPrivate(proc) && !hasWaitingArgs(proc) &&
                     (!symtabHooks.procHasFwdRef(proc) || coreOptionGet(optBackend) == beGas))
                emission = Emission::now;
        }
        if (emission == Emission::none) symtabClearTable(&proc->proc.locals, zqTrue);
    }
    popProcContext();

    if (coreOptionGet(optVectorize) >= 1 && coreOptionGet(optBackend) == beGas &&
        emission != Emission::drop)
        astVectorizeProc(node);

    switch (emission) {
    case Emission::now: astEmitProcedure(node, zqTrue); break;
    case Emission::withDelayed: astEmitDelayedProcedures(); break;
    case Emission::drop: astEmitProcedure(node, zqFalse); break;
    case Emission::none: break;
    }

    astState.astCurProc = astState.procHead;
    astState.astCurScope = astState.procHead;
    parser.scopeLevel = 0;
    parser.currentProc = core.mainProc;
    parser.currentScope = core.mainProc;
    closeNesting--;
    return ok ? zqTrue : zqFalse;
}

// ---- emission ----

void astDeclareLocals(SymbolRecord *first) {
    bool cBackend = coreOptionGet(optBackend) == beGcc;
    for (SymbolRecord *sym = first; sym != nullptr; sym = sym->next) {
        if (sym->symClass != scVariable) continue;
        if (cBackend) {
            if ((sym->attrs & saTemp) != 0 && irActiveTable.slotDeclareVar != nullptr)
                irActiveTable.slotDeclareVar(sym);
            continue;
        }
        if ((sym->attrs & (saShared | saStatic)) != 0) continue;
        if ((sym->attrs & (saParamByDesc | saParamByVal | saParamByRef)) != 0) {
            if (irActiveTable.slotAllocParam != nullptr)
                irActiveTable.slotAllocParam(parser.currentProc, sym);
        } else if (irActiveTable.slotAllocLocal != nullptr) {
            irActiveTable.slotAllocLocal(parser.currentProc, sym);
        }
    }
}

void astEmitProcedure(SyntaxNode *procNode, zqbool emit) {
    SymbolRecord *proc = procOf(procNode);
    if (emit) astEmitStaticDtorProcs(proc);
    enterProcNode(procNode);
    astState.emitFlag = emit;
    pushProcContext(proc);

    SymbolRecord *initLabel = labelWord(procNode, pwInitLabel);
    SymbolRecord *exitLabel = labelWord(procNode, pwExitLabel);
    if (emit && hasWaitingArgs(proc)) {
        // Their temporaries become locals of this procedure.
        for (SyntaxNode *stmt = procNode->l; stmt != nullptr; stmt = stmt->next)
            astMatchWaitingArgs(stmt);
        proc->proc.ext->waitingArgCalls = 0;
    }
    if (emit) {
        proc->status |= ssEmitted;
        irActiveTable.slotProcBegin(proc, initLabel);
        astDeclareLocals(proc->proc.locals.head);
    }
    SyntaxNode *stmt = procNode->l;
    while (stmt != nullptr) {
        SyntaxNode *next = stmt->next;
        astEmitNodeToIr(stmt);
        astReleaseNode(stmt);
        stmt = next;
    }
    procNode->l = procNode->r = nullptr;
    if (emit) {
        irActiveTable.slotProcEnd(proc, initLabel, exitLabel);
        irActiveTable.slotEmitProcStatics(proc->proc.locals.head);
    }

    symtabClearTable(&proc->proc.locals, zqFalse);
    popProcContext();
    procListUnlink(procNode);
    if (astState.astCurProc == procNode) astState.astCurProc = astState.procHead;
    if (astState.astCurScope == procNode) astState.astCurScope = astState.procHead;
    astReleaseNode(procNode);
    astState.emitFlag = zqTrue;
}

// A body is empty when it holds nothing but its labels.
static bool bodyIsEmpty(const SyntaxNode *procNode) {
    const SyntaxNode *first = procNode->l;
    if (first == nullptr) return true;
    if (first->kind != nkLabel) return false;
    const SyntaxNode *second = first->next;
    if (second == nullptr) return true;
    return second->kind == nkLabel && second->next == nullptr;
}

void astEmitDelayedProcedures() {
    astEmitGlobalCtorDtor();
    while (astState.procHead != nullptr) {
        SyntaxNode *head = astState.procHead;
        SymbolRecord *proc = procOf(head);
        bool emit = false;
        if ((proc->status & ssClosedOk) != 0) {
            if (!isPrivate(proc))
                emit = true;
            else if ((proc->status & ssAccessed) != 0)
                emit = (proc->status & ssModuleProc) == 0 || !bodyIsEmpty(head);
        }
        astEmitProcedure(head, emit ? zqTrue : zqFalse);
    }
}
