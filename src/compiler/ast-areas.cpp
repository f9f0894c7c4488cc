// ast-areas: the plain forms of the tree areas' operations: constructors
// that build their node without type checks, overloads or folding, and
// passes that leave a statement as it is.
#include "ast-areas.h"

#include <cstdlib>
#include <cstring>

#include "ast.h"
#include "list.h"
#include "symb-proc.h"
#include "symb-var.h"
#include "symb.h"

// ---- calls ----

[[gnu::weak]] void astCallTempsRelease(SyntaxNode *call) {
    CallTemp *temp = astPayloadPtr<CallTemp>(call, 4);
    while (temp != nullptr) {
        CallTemp *next = temp->next;
        astDiscardTree(temp->expr);
        poolListDeleteNode(&astState.callTempPool, temp);
        temp = next;
    }
    call->payload[4] = 0;
}

[[gnu::weak]] void astCallTempsCopy(const SyntaxNode *source, SyntaxNode *copy) {
    CallTemp *last = nullptr;
    copy->payload[4] = 0;
    for (CallTemp *temp = astPayloadPtr<CallTemp>(source, 4); temp != nullptr; temp = temp->next) {
        auto *dup = static_cast<CallTemp *>(poolListNewNode(&astState.callTempPool));
        dup->sym = temp->sym;
        dup->expr = astCopyTree(temp->expr);
        dup->next = nullptr;
        if (last == nullptr) astSetPayloadPtr(copy, 4, dup);
        else last->next = dup;
        last = dup;
    }
}

[[gnu::weak]] SyntaxNode *astMakeCall(SymbolRecord *proc, SyntaxNode *ptrExpr) {
    SyntaxNode *call = astNewNode(nkCall, proc->type, proc->subtype);
    call->sym = proc;
    for (int64_t &word : call->payload) word = 0;
    call->payload[0] = (proc->status & ssRtlProc) != 0 ? zqTrue : zqFalse;
    // Arguments are bound first parameter first.
    astSetPayloadPtr(call, 2, proc->proc.params.head);
    call->l = ptrExpr;
    proc->status |= ssAccessed;
    if (proc->proc.rtlCallback != nullptr) proc->proc.rtlCallback(proc);
    return call;
}

[[gnu::weak]] SyntaxNode *astAddCallArg(SyntaxNode *call, SyntaxNode *expr, uint32_t, int32_t mode) {
    SymbolRecord *param = astPayloadPtr<SymbolRecord>(call, 2);
    if (expr == nullptr) return nullptr;
    SyntaxNode *arg = astNewNode(nkArg, expr->dtype, expr->subtype);
    arg->sym = param;
    for (int64_t &word : arg->payload) word = 0;
    arg->payload[0] = mode >= 0 || param == nullptr ? mode : param->param.mode;
    arg->l = expr;
    // The list is in push order: the last parameter's argument first.
    arg->r = call->r;
    call->r = arg;
    astSetPayloadPtr(call, 3, arg);
    call->payload[1]++;
    // The variadic parameter takes every argument that follows.
    if (param != nullptr && param->param.mode != pmVarArg) astSetPayloadPtr(call, 2, param->next);
    return arg;
}

// ---- values ----
[[gnu::weak]] SyntaxNode *astCallWithDefaultArgs(SymbolRecord *proc) {
    SyntaxNode *call = astMakeCall(proc, nullptr);
    for (SymbolRecord *param = proc->proc.params.head; param != nullptr; param = param->next) {
        if (param->symClass != scParam || param->param.mode == pmVarArg) continue;
        SyntaxNode *zero = astMakeIntConst(0, typePtrDepth(param->type) > 0 ? uint32_t(btInteger) : param->type, nullptr);
        if (astAddCallArg(call, zero, typeNone, -1) == nullptr) break;
    }
    return call;
}

[[gnu::weak]] SyntaxNode *astDerefByrefResult(SyntaxNode *expr) {
    return expr;
}

[[gnu::weak]] SyntaxNode *astMakeCallCtor(SyntaxNode *ctorCall, SyntaxNode *tempVar) {
    SyntaxNode *node = astNewNode(nkCallCtor, tempVar->dtype, tempVar->subtype);
    node->l = ctorCall;
    node->r = tempVar;
    return node;
}

[[gnu::weak]] SyntaxNode *astCallAsStatement(SyntaxNode *call) {
    return call;
}

[[gnu::weak]] SyntaxNode *astComposeVirtualTarget(SymbolRecord *, SyntaxNode *object) {
    astDiscardTree(object);
    return nullptr;
}


// ---- statements ----
[[gnu::weak]] SyntaxNode *astMakeField(SyntaxNode *access, SymbolRecord *field) {
    uint32_t dtype = field->type | (access->dtype & typeConstMask);
    SyntaxNode *node = astNewNode(nkField, dtype, field->subtype);
    node->sym = field;
    node->l = access;
    return node;
}

[[gnu::weak]] SyntaxNode *astMakeWholeArray(SyntaxNode *arrayExpr) {
    SyntaxNode *node = astNewNode(nkNidxArray, arrayExpr->dtype, arrayExpr->subtype);
    node->l = arrayExpr;
    return node;
}

[[gnu::weak]] SyntaxNode *astStripWholeArray(SyntaxNode *node) {
    if (node == nullptr || node->kind != nkNidxArray) return node;
    SyntaxNode *array = node->l;
    node->l = nullptr;
    astReleaseNode(node);
    return array;
}

[[gnu::weak]] bool astIsDerefOfRefCall(const SyntaxNode *) {
    return false;
}

[[gnu::weak]] SyntaxNode *astUnwrapFirst(SyntaxNode *node) {
    SyntaxNode *first = node->l;
    node->l = nullptr;
    astReleaseNode(node);
    return first;
}

[[gnu::weak]] SyntaxNode *astMakeLabel(SymbolRecord *label, zqbool placeNow) {
    SyntaxNode *node = astNewNode(nkLabel, astNoType, nullptr);
    node->sym = label;
    node->payload[0] = placeNow;
    return node;
}

[[gnu::weak]] SyntaxNode *astMakeNop() {
    return astNewNode(nkNop, astNoType, nullptr);
}

[[gnu::weak]] SyntaxNode *astMakeBranch(int32_t op, SymbolRecord *label, SyntaxNode *expr) {
    SyntaxNode *node = astNewNode(nkBranch, astNoType, nullptr);
    for (int64_t &word : node->payload) word = 0;
    node->payload[0] = op;
    node->payload[1] = 1;
    astSetPayloadPtr(node, 2, label);
    node->l = expr;
    return node;
}

// The table node alone, with copies of both arrays (the emit handler frees them).
[[gnu::weak]] SyntaxNode *astComposeJumpTable(SymbolRecord *selector, const int64_t *values,
                                              SymbolRecord *const *labels, int32_t count,
                                              SymbolRecord *elseLabel, int64_t bias, int64_t span) {
    SyntaxNode *node = astNewNode(nkJmpTb, astNoType, nullptr);
    for (int64_t &word : node->payload) word = 0;
    size_t n = count > 0 ? size_t(count) : 0;
    auto *valueCopy = static_cast<int64_t *>(calloc(n + 1, sizeof(int64_t)));
    auto *labelCopy = static_cast<SymbolRecord **>(calloc(n + 1, sizeof(SymbolRecord *)));
    if (n > 0) {
        memcpy(valueCopy, values, n * sizeof(int64_t));
        memcpy(labelCopy, labels, n * sizeof(SymbolRecord *));
    }
    astSetPayloadPtr(node, 0, valueCopy);
    astSetPayloadPtr(node, 1, labelCopy);
    node->payload[2] = count;
    astSetPayloadPtr(node, 3, elseLabel);
    node->payload[4] = bias;
    node->payload[5] = span;
    node->l = astMakeVar(selector, 0, selector->type, selector->subtype);
    return node;
}

[[gnu::weak]] SyntaxNode *astMakeDecl(SymbolRecord *sym, zqbool) {
    SyntaxNode *node = astNewNode(nkDecl, astNoType, nullptr);
    node->sym = sym;
    return node;
}

[[gnu::weak]] SyntaxNode *astCallResultToTemp(SyntaxNode *call) {
    return call;
}

[[gnu::weak]] SyntaxNode *astComposeWstrTempCopy(SymbolRecord *, SyntaxNode *wstrExpr, int32_t) {
    astDiscardTree(wstrExpr);
    return nullptr;
}

[[gnu::weak]] SyntaxNode *astMakeComment(const char *text) {
    SyntaxNode *node = astNewNode(nkLit, astNoType, nullptr);
    astSetPayloadPtr(node, 0, strdup(text != nullptr ? text : ""));
    return node;
}

[[gnu::weak]] SyntaxNode *astMakeDebugMarker(int32_t op, intptr_t data, intptr_t extra) {
    if (!coreOptionGet(optDebugInfo)) return nullptr;
    SyntaxNode *node = astNewNode(nkDbg, astNoType, nullptr);
    node->payload[0] = data;
    node->payload[1] = extra;
    node->payload[2] = op;
    return node;
}

[[gnu::weak]] SyntaxNode *astComposeVarClear(SymbolRecord *sym) {
    SyntaxNode *node = astNewNode(nkMem, astNoType, nullptr);
    for (int64_t &word : node->payload) word = 0;
    node->payload[0] = symtabVarByteSize(sym);
    node->payload[2] = opMemClear;
    node->l = astMakeVar(sym, 0, typeNone, nullptr);
    return node;
}

[[gnu::weak]] SyntaxNode *astLowerBitfields(SyntaxNode *stmt) {
    return stmt;
}

[[gnu::weak]] void astAsmPiecesFree(AsmPiece *first) {
    while (first != nullptr) {
        AsmPiece *next = first->next;
        free(first->text);
        poolListDeleteNode(&astState.asmPiecePool, first);
        first = next;
    }
}

[[gnu::weak]] AsmPiece *astAsmPiecesCopy(const AsmPiece *first) {
    AsmPiece *head = nullptr, *last = nullptr;
    for (; first != nullptr; first = first->next) {
        auto *piece = static_cast<AsmPiece *>(poolListNewNode(&astState.asmPiecePool));
        piece->kind = first->kind;
        piece->text = first->text != nullptr ? strdup(first->text) : nullptr;
        piece->sym = first->sym;
        piece->next = nullptr;
        if (last == nullptr) head = piece;
        else last->next = piece;
        last = piece;
    }
    return head;
}

// ---- tree utilities and pending destructors ----

[[gnu::weak]] SymbolRecord *astNewAnonymousLabel() {
    return symtabCreateLabel(nullptr, lcfDefine);
}

[[gnu::weak]] SymbolRecord *astNewTempVar(uint32_t dtype, SymbolRecord *subtype) {
    const char *name = symtabHooks.newTempName != nullptr ? symtabHooks.newTempName() : nullptr;
    SymbolRecord *var = nullptr;
    if (symtabHooks.createVariable != nullptr)
        var = symtabHooks.createVariable(name, nullptr, dtype, subtype, 0, 0, nullptr, saTemp, 0);
    if (var == nullptr)
        var = symtabCreateSymbol(scoNoDupCheck, nullptr, nullptr, nullptr, scVariable, name,
                                 nullptr, dtype, subtype, saTemp, 0);
    if (var != nullptr) var->status |= ssNoDebug;
    return var;
}

// ---- scopes, GOSUB, DATA ----

// Until scopes are built a block's scope is this placeholder, never a
// statement of its own.
[[gnu::weak]] SyntaxNode *astOpenScope() {
    static SyntaxNode placeholder{};
    placeholder.kind = nkScopeBegin;
    return &placeholder;
}

[[gnu::weak]] SyntaxNode *astCloseScope(SyntaxNode *) {
    return nullptr;
}

[[gnu::weak]] SyntaxNode *astMakeScopeBreak(SymbolRecord *label) {
    astAddStatement(astMakeBranch(opJmp, label, nullptr));
    return nullptr;
}

[[gnu::weak]] void astAddScopeVarDtors(SymbolRecord *) {}

[[gnu::weak]] zqbool astScopeBreakChecks(SyntaxNode *) {
    return zqTrue;
}

[[gnu::weak]] void astGosubRelease(SymbolRecord *) {}

[[gnu::weak]] void astDataStart() {
    astState.astDataDescType = nullptr;
    astState.astLastDataArray = nullptr;
    astState.astFirstDataArray = nullptr;
    astState.lastDataLabel = nullptr;
}

[[gnu::weak]] SyntaxNode *astMakeDataStmt() {
    return nullptr;
}

[[gnu::weak]] void astDataFlushStmt(SyntaxNode *) {}

[[gnu::weak]] SymbolRecord *astDataDescArrayFor(SymbolRecord *, int32_t) {
    return nullptr;
}

[[gnu::weak]] SymbolRecord *astDataArrayPrevious(SymbolRecord *) {
    return nullptr;
}

// ---- code a procedure gets implicitly ----

// Module initialisation entries: {variable, initialiser tree}.
struct ModuleInitEntry {
    SymbolRecord *var;
    SyntaxNode *init;
};

[[gnu::weak]] void astModuleInitListStart() {
    poolListInit(&astState.moduleInitList, 32, sizeof(ModuleInitEntry), plfLinkFree | plfUsedList);
    astState.moduleInitCount = 0;
    astState.moduleDtorCount = 0;
}

[[gnu::weak]] void astModuleInitListEnd() {
    poolListEnd(&astState.moduleInitList);
    astState.moduleInitCount = 0;
    astState.moduleDtorCount = 0;
}

// The variable that stands for each parameter inside the body, in the
// procedure's local list.
[[gnu::weak]] void astDeclareParams(SymbolRecord *proc) {
    for (SymbolRecord *param = proc->proc.params.head; param != nullptr; param = param->next) {
        if (param->symClass != scParam) continue;
        uint32_t attrs = 0;
        if (param->param.mode == pmByVal) attrs = saParamByVal;
        else if (param->param.mode == pmByRef) attrs = saParamByRef;
        else if (param->param.mode == pmByDesc) attrs = saParamByDesc;
        SymbolRecord *var =
            symtabCreateSymbol(scoNoDupCheck | scoKeepCase, nullptr, &proc->proc.locals, nullptr,
                               scVariable, param->id, nullptr, param->type, param->subtype,
                               attrs | saLocal, 0);
        param->param.var = var;
    }
}

[[gnu::weak]] SyntaxNode *astComposeVptrInit(SymbolRecord *) {
    return nullptr;
}

[[gnu::weak]] void astAddImplicitCtorCode(SymbolRecord *) {}
[[gnu::weak]] void astAddImplicitDtorCode(SymbolRecord *) {}
[[gnu::weak]] void astAddDeletingDtorCode(SymbolRecord *) {}
[[gnu::weak]] void astAddProfileHook(SymbolRecord *) {}
[[gnu::weak]] void astAddErrorLocationCode(SymbolRecord *) {}
[[gnu::weak]] void astAddResultCtorCall(SymbolRecord *) {}
[[gnu::weak]] void astAddResultLoad(SymbolRecord *) {}
[[gnu::weak]] void astEmitStaticDtorProcs(SymbolRecord *) {}
[[gnu::weak]] void astEmitGlobalCtorDtor() {}

[[gnu::weak]] SymbolRecord *astProcResultVar(SymbolRecord *proc) {
    return symtabProcResultVar(proc);
}

// ---- initialisers, optimiser, vectoriser ----

[[gnu::weak]] SyntaxNode *astInitListExpandInStatement(SyntaxNode *stmt) {
    return stmt;
}

[[gnu::weak]] void astInitListCopy(const SyntaxNode *, SyntaxNode *) {}

[[gnu::weak]] void astInitListEmitStatic(SyntaxNode *tree, SymbolRecord *) {
    astDiscardTree(tree);
}

[[gnu::weak]] void astVectorizeProc(SyntaxNode *) {}

// ---- declarations and type initialisers ----
// The plain list keeps its elements as a chain of TYPEINI_ASSIGN nodes
// (value in l, next element in r) behind the TYPEINI's l.

[[gnu::weak]] SyntaxNode *astInitListOpen(uint32_t dtype, SymbolRecord *subtype, zqbool, int64_t) {
    SyntaxNode *ini = astNewNode(nkTypeIni, dtype, subtype);
    for (int64_t &word : ini->payload) word = 0;
    return ini;
}

static SyntaxNode *plainInitAppend(SyntaxNode *ini, int32_t kind, SyntaxNode *value) {
    SyntaxNode *elem = astNewNode(kind, value != nullptr ? value->dtype : astNoType,
                                  value != nullptr ? value->subtype : nullptr);
    for (int64_t &word : elem->payload) word = 0;
    elem->l = value;
    SyntaxNode **link = &ini->l;
    while (*link != nullptr) link = &(*link)->r;
    *link = elem;
    return elem;
}

[[gnu::weak]] SyntaxNode *astInitListAddValue(SyntaxNode *ini, SyntaxNode *expr, SymbolRecord *,
                                              uint32_t, SymbolRecord *) {
    return plainInitAppend(ini, nkTypeIniAssign, expr);
}

[[gnu::weak]] SyntaxNode *astInitListAddPad(SyntaxNode *ini, int64_t) {
    return plainInitAppend(ini, nkTypeIniPad, nullptr);
}

[[gnu::weak]] SyntaxNode *astInitListAddCtorCall(SyntaxNode *ini, SymbolRecord *, SyntaxNode *call,
                                                 uint32_t, SymbolRecord *) {
    return plainInitAppend(ini, nkTypeIniCtorCall, call);
}

[[gnu::weak]] SyntaxNode *astInitListAddCtorRepeat(SyntaxNode *ini, SymbolRecord *, int64_t,
                                                   uint32_t, SymbolRecord *) {
    return plainInitAppend(ini, nkTypeIniCtorList, nullptr);
}

[[gnu::weak]] SyntaxNode *astInitListAddScopeOpen(SyntaxNode *ini, SymbolRecord *, zqbool) {
    return plainInitAppend(ini, nkTypeIniScopeIni, nullptr);
}

[[gnu::weak]] SyntaxNode *astInitListAddScopeClose(SyntaxNode *ini, SymbolRecord *) {
    return plainInitAppend(ini, nkTypeIniScopeEnd, nullptr);
}

[[gnu::weak]] void astInitListClose(SyntaxNode *, zqbool) {}

[[gnu::weak]] void astInitListDropLast(SyntaxNode *ini) {
    SyntaxNode **link = &ini->l;
    if (*link == nullptr) return;
    while ((*link)->r != nullptr) link = &(*link)->r;
    astDiscardTree(*link);
    *link = nullptr;
}

[[gnu::weak]] zqbool astInitListIsStatic(SyntaxNode *ini) {
    for (SyntaxNode *e = ini->l; e != nullptr; e = e->r) {
        if (e->kind == nkTypeIniCtorCall || e->kind == nkTypeIniCtorList) return zqFalse;
        if (e->kind == nkTypeIniAssign && (e->l == nullptr || e->l->kind != nkConst))
            return zqFalse;
    }
    return zqTrue;
}

// The plain form assigns a list holding one value; anything else builds nothing.
[[gnu::weak]] SyntaxNode *astInitListAssignVar(SymbolRecord *sym, SyntaxNode *ini, zqbool,
                                               int32_t options) {
    SyntaxNode *result = nullptr;
    SyntaxNode *elem = ini != nullptr ? ini->l : nullptr;
    if (elem != nullptr && elem->r == nullptr && elem->kind == nkTypeIniAssign && elem->l) {
        result = astMakeAssign(astMakeVar(sym, 0, typeNone, nullptr), elem->l, options);
        elem->l = nullptr;
    }
    astDiscardTree(ini);
    return result;
}

[[gnu::weak]] zqbool astTreeHasLocalVar(const SyntaxNode *tree, uint32_t excludeAttrs) {
    if (tree == nullptr) return zqFalse;
    if (tree->kind == nkVar && tree->sym != nullptr && (tree->sym->attrs & saLocal) &&
        (tree->sym->attrs & excludeAttrs) == 0)
        return zqTrue;
    return astTreeHasLocalVar(tree->l, excludeAttrs) || astTreeHasLocalVar(tree->r, excludeAttrs)
               ? zqTrue
               : zqFalse;
}

[[gnu::weak]] SyntaxNode *astComposeArrayCtorList(SymbolRecord *) {
    return nullptr;
}

[[gnu::weak]] SyntaxNode *astComposeVarDtor(SymbolRecord *, zqbool) {
    return nullptr;
}

[[gnu::weak]] void astNoteGlobalInit(SymbolRecord *, SyntaxNode *ini, zqbool) {
    astDiscardTree(ini);
}

[[gnu::weak]] SymbolRecord *astNoteStaticDtor(SymbolRecord *) {
    return nullptr;
}

[[gnu::weak]] SyntaxNode *astComposeCopyConstruct(SymbolRecord *, SyntaxNode *expr, int32_t,
                                                  zqbool *isCtor) {
    if (isCtor != nullptr) *isCtor = zqFalse;
    return expr;
}

