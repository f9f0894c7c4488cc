// ast-scope: scope blocks and the jumps out of them. Labels, variables and
// scopes carry statement-counter positions; a position p lies inside a
// scope node when counter-at-open <= p < counter-at-close. Every jump that
// may leave a scope is kept as a SCOPE_BREAK and checked when the procedure
// closes: the variables of the scopes it leaves are destroyed before it, a
// jump over the declaration of a variable that needs initialisation is error
// 105 (a plain variable: warning 14), and a jump to a label of another
// procedure is error 104.
#include "ast-scope.h"

#include <algorithm>
#include <climits>
#include <string>

#include "ast-areas.h"
#include "ast-branch.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast-stmt.h"
#include "ast.h"
#include "diag.h"
#include "symb-scope.h"
#include "symb-var.h"
#include "symb.h"

static bool emitting() {
    return astState.emitFlag != zqFalse;
}

// ---- open and close ----

SyntaxNode *astOpenScope() {
    if (parser.scopeLevel >= astMaxScopeLevel) return nullptr;
    SyntaxNode *node = astNewNode(nkScopeBegin, astNoType, nullptr);
    for (int64_t &word : node->payload) word = 0;
    SymbolRecord *scope = symtabCreateScope(node);
    node->sym = scope;
    astAddStatement(node);
    astSetPayloadPtr(node, swEnclosing, astState.astCurScope);
    node->payload[swStmtAtOpen] = parser.stmtCounter;
    parser.scopeLevel++;
    scope->scopeLevel = uint16_t(parser.scopeLevel);
    parser.currentScope = scope;
    astState.astCurScope = node;
    symtab.currentList = &scope->scope.members;
    if (irActiveTable.slotScopeDebugOpen != nullptr) irActiveTable.slotScopeDebugOpen(scope);
    astAddStatement(astMakeDebugMarker(opDbgScopeIni, intptr_t(scope), 0));
    return node;
}

SyntaxNode *astCloseScope(SyntaxNode *scopeBegin) {
    SymbolRecord *scope = scopeBegin->sym;
    // The closing statement still lies inside. The counter itself is left
    // alone: it also decides which errors belong to one statement.
    scopeBegin->payload[swStmtAtClose] = parser.stmtCounter + 1;
    astAddScopeVarDtors(scope->scope.members.head);
    symtabUnhashScope(scope);
    if (irActiveTable.slotScopeDebugClose != nullptr) irActiveTable.slotScopeDebugClose(scope);
    symtab.currentList = scope->list;
    SyntaxNode *enclosing = astPayloadPtr<SyntaxNode>(scopeBegin, swEnclosing);
    astState.astCurScope = enclosing;
    parser.currentScope = enclosing != nullptr ? enclosing->sym : nullptr;
    parser.scopeLevel--;
    astAddStatement(astMakeDebugMarker(opDbgScopeEnd, intptr_t(scope), 0));
    SyntaxNode *end = astNewNode(nkScopeEnd, astNoType, nullptr);
    end->sym = scope;
    return astAddStatement(end);
}

SymbolRecord *astOpenTempScope(SymbolRecord **savedScope, SyntaxNode *node) {
    SymbolRecord *scope = symtabCreateScope(node);
    *savedScope = parser.currentScope;
    parser.scopeLevel++;
    scope->scopeLevel = uint16_t(parser.scopeLevel);
    parser.currentScope = scope;
    symtab.currentList = &scope->scope.members;
    return scope;
}

// The scope leaves the symbol table with its members; its variables are no
// statement's temporaries any more.
void astCloseTempScope(SymbolRecord *scope, SymbolRecord *savedScope) {
    symtabUnhashScope(scope);
    symtab.currentList = scope->list;
    symtabUnlinkFromTable(scope);
    parser.currentScope = savedScope;
    parser.scopeLevel--;
    for (SymbolRecord *m = scope->scope.members.head; m != nullptr; m = m->next)
        if (m->symClass == scVariable) astPendingDtorsForget(m);
}

// Every member gets a copy where the tree is used, swapped in throughout it.
void astCloneTempScope(SymbolRecord *scope, SyntaxNode *tree) {
    for (SymbolRecord *m = scope->scope.members.head; m != nullptr; m = m->next) {
        SymbolRecord *copy = symtabCloneSymbol(m);
        if (copy == nullptr) continue;
        astSwapSymbolInTree(tree, m, copy);
        if (copy->symClass == scVariable) astPendingDtorsAdd(copy);
    }
}

void astFreeTempScope(SymbolRecord *scope) {
    symtabDeleteScope(scope);
}

void astAddScopeVarDtors(SymbolRecord *first) {
    SymbolRecord *last = first;
    while (last != nullptr && last->next != nullptr) last = last->next;
    for (SymbolRecord *sym = last; sym != nullptr; sym = sym->prev)
        if (sym->symClass == scVariable && symtabVarNeedsCleanup(sym))
            astAddStatement(astComposeVarDtor(sym, zqFalse));
}

SyntaxNode *astMakeScopeBreak(SymbolRecord *label) {
    SyntaxNode *proc = astState.astCurProc;
    SyntaxNode *brk = astNewNode(nkScopeBreak, astNoType, nullptr);
    for (int64_t &word : brk->payload) word = 0;
    brk->sym = label;
    astSetPayloadPtr(brk, sbwScopeNode, astState.astCurScope);
    brk->payload[sbwLevel] = parser.scopeLevel;
    brk->payload[sbwLine] = lexerCurrent != nullptr ? lexerCurrent->line : 0;
    brk->payload[sbwStmt] = parser.stmtCounter;
    brk->l = astAddStatement(astMakeBranch(opJmp, label, nullptr));
    SyntaxNode *jump = brk->l;
    if (proc == nullptr || jump == nullptr) {
        astReleaseNode(brk);
        return jump;
    }
    brk->next = nullptr;
    brk->prev = astPayloadPtr<SyntaxNode>(proc, pwBreakTail);
    if (brk->prev != nullptr) brk->prev->next = brk;
    else astSetPayloadPtr(proc, pwBreakHead, brk);
    astSetPayloadPtr(proc, pwBreakTail, brk);
    return jump;
}

// ---- the checks ----

// The jump being checked and where destructions go (just before it).
struct BreakCheck {
    SyntaxNode *procNode;
    SyntaxNode *jump;
    SymbolRecord *label;
    int32_t line;
    int32_t j; // statement counter at the jump
    int32_t l; // statement counter where the label was placed
};

static SymbolRecord *procOfNode(const SyntaxNode *procNode) {
    return procNode->sym;
}

static SymbolList *membersOf(SymbolRecord *scope) {
    if (scope == nullptr) return nullptr;
    if (scope->symClass == scScope) return &scope->scope.members;
    if (scope->symClass == scProc) return &scope->proc.locals;
    return nullptr;
}

static SyntaxNode *nodeOf(const BreakCheck &b, SymbolRecord *scope) {
    if (scope != nullptr && scope->symClass == scScope) return scope->scope.beginNode;
    return b.procNode;
}

static SyntaxNode *enclosingOf(const SyntaxNode *node) {
    return node->kind == nkProc ? nullptr : astPayloadPtr<SyntaxNode>(node, swEnclosing);
}

static int32_t levelOf(const SyntaxNode *node) {
    if (node->kind == nkProc) return node->payload[pwIsMain] != 0 ? 0 : 1;
    return node->sym->scopeLevel;
}

static bool inside(int64_t p, const SyntaxNode *node) {
    return node->payload[swStmtAtOpen] <= p && p < node->payload[swStmtAtClose];
}

static void insertBeforeJump(BreakCheck &b, SyntaxNode *stmt) {
    if (stmt == nullptr) return;
    SyntaxNode *inserted = astInsertStatementAfter(stmt, b.jump->prev);
    (void)inserted;
}

// Destroys the variables of the scope node declared in [from, to), last first.
static void destroyBetween(BreakCheck &b, SyntaxNode *node, int64_t from, int64_t to) {
    SymbolList *members = membersOf(node->kind == nkProc ? node->sym : node->sym);
    if (members == nullptr) return;
    for (SymbolRecord *sym = members->tail; sym != nullptr; sym = sym->prev) {
        if (sym->symClass != scVariable || !symtabVarNeedsCleanup(sym)) continue;
        if (sym->var.declStmt >= from && sym->var.declStmt < to)
            insertBeforeJump(b, astComposeVarDtor(sym, zqFalse));
    }
}

static void reportCrossing(const BreakCheck &b, SymbolRecord *var, bool isError) {
    std::string text = "to label: ";
    text += b.label->id != nullptr ? b.label->id : (b.label->alias != nullptr ? b.label->alias : "");
    text += ", ";
    if (isError) {
        text += "local ";
        if (typeLow(var->type) == btString) text += "string: ";
        else if (var->var.dimCount != 0) text += "array: ";
        else text += "object: ";
    } else {
        text += "variable: ";
    }
    text += var->id != nullptr ? var->id : "";
    int32_t savedShow = coreOptionGet(optShowErrorLine);
    coreOptionSet(optShowErrorLine, 0);
    if (isError) diagErrorAt(105, text.c_str(), b.line, dfTextAfterComma, nullptr);
    else diagWarningAt(14, text.c_str(), b.line, dfTextAfterComma, nullptr);
    coreOptionSet(optShowErrorLine, savedShow);
}

// Every variable of the scope declared strictly between the counters is crossed.
static void crossCheck(const BreakCheck &b, SymbolRecord *scope, int64_t from, int64_t to) {
    SymbolList *members = membersOf(scope);
    if (members == nullptr) return;
    for (SymbolRecord *sym = members->head; sym != nullptr; sym = sym->next) {
        if (sym->symClass != scVariable) continue;
        if (sym->var.declStmt <= from || sym->var.declStmt >= to) continue;
        // Temporaries live within the statement that made them.
        if ((sym->attrs & (saShared | saStatic | saTemp)) != 0) continue;
        if (symtabVarNeedsInit(sym)) reportCrossing(b, sym, true);
        else if ((sym->status & ssCExtern) == 0) reportCrossing(b, sym, false);
    }
}

static SymbolRecord *enclosingScopeSym(const BreakCheck &b, SymbolRecord *scope) {
    if (scope == nullptr || scope->symClass != scScope) return nullptr;
    SyntaxNode *enclosing = enclosingOf(scope->scope.beginNode);
    if (enclosing == nullptr) return nullptr;
    return enclosing->kind == nkProc ? procOfNode(b.procNode) : enclosing->sym;
}

static int32_t symLevel(const BreakCheck &b, SymbolRecord *scope) {
    return levelOf(nodeOf(b, scope));
}

static SymbolRecord *commonScope(const BreakCheck &b, SymbolRecord *a, SymbolRecord *c) {
    while (a != nullptr && c != nullptr && symLevel(b, a) > symLevel(b, c)) a = enclosingScopeSym(b, a);
    while (a != nullptr && c != nullptr && symLevel(b, c) > symLevel(b, a)) c = enclosingScopeSym(b, c);
    while (a != nullptr && c != nullptr && a != c) {
        a = enclosingScopeSym(b, a);
        c = enclosingScopeSym(b, c);
    }
    return a != nullptr ? a : procOfNode(b.procNode);
}

static void crossIntoNested(const BreakCheck &b, SymbolRecord *from, SymbolRecord *stop) {
    for (SymbolRecord *s = from; s != nullptr && s != stop; s = enclosingScopeSym(b, s))
        crossCheck(b, s, 0, b.l);
    if (b.j < b.l) crossCheck(b, stop, b.j, b.l);
}

// Destroys, from the jump's scope outwards, the variables of every scope
// the jump leaves; with backward, also those re-entered by a backward jump.
static void leaveScopes(BreakCheck &b, SyntaxNode *n, bool backward) {
    SyntaxNode *node = n;
    for (; node != nullptr && !inside(b.l, node); node = enclosingOf(node))
        destroyBetween(b, node, INT32_MIN, b.j);
    if (backward && node != nullptr && b.j >= b.l) destroyBetween(b, node, b.l, b.j);
}

// Whether the label belongs to the procedure being closed.
static bool labelInProc(const BreakCheck &b) {
    SymbolRecord *label = b.label;
    if (!label->label.defined || label->list == nullptr) return false;
    SymbolRecord *owner = label->list->owner;
    while (owner != nullptr && owner->symClass == scScope)
        owner = owner->list != nullptr ? owner->list->owner : nullptr;
    SymbolRecord *proc = procOfNode(b.procNode);
    if (owner == proc) return true;
    return b.procNode->payload[pwIsMain] != 0 && owner == &symtab.globalNs;
}

static bool checkBreak(SyntaxNode *procNode, SyntaxNode *brk) {
    BreakCheck b{};
    b.procNode = procNode;
    b.jump = brk->l;
    b.label = brk->sym;
    b.line = int32_t(brk->payload[sbwLine]);
    b.j = int32_t(brk->payload[sbwStmt]);
    SyntaxNode *n = astPayloadPtr<SyntaxNode>(brk, sbwScopeNode);
    if (n == nullptr) n = procNode;
    if (b.label == astPayloadPtr<SymbolRecord>(procNode, pwExitLabel)) {
        // The exit label follows every scope of the body.
        b.l = INT32_MAX;
        leaveScopes(b, n, false);
        return true;
    }
    if (!labelInProc(b)) {
        // A block label that was never placed belongs to a block an error
        // left open: that error was reported and this one would name no label.
        if (b.label->id == nullptr && !b.label->label.defined && diagErrorCount() > 0) return false;
        std::string text = "to label: ";
        text += b.label->id != nullptr ? b.label->id : "";
        int32_t savedShow = coreOptionGet(optShowErrorLine);
        coreOptionSet(optShowErrorLine, 0);
        diagErrorAt(104, text.c_str(), b.line, dfTextAfterComma, nullptr);
        coreOptionSet(optShowErrorLine, savedShow);
        return false;
    }
    b.l = b.label->label.stmtCounter;
    SymbolRecord *s = b.label->label.scope;
    if (s == nullptr || (s->symClass != scScope && s != procOfNode(procNode))) s = procOfNode(procNode);
    int32_t lv = symLevel(b, s);
    SymbolRecord *nSym = n->kind == nkProc ? procOfNode(procNode) : n->sym;
    if (inside(b.l, n)) {
        if (int32_t(brk->payload[sbwLevel]) < lv) {
            crossIntoNested(b, s, nSym);
            if (b.j >= b.l) destroyBetween(b, n, b.l, b.j);
        } else if (b.j < b.l) {
            crossCheck(b, s, b.j, b.l);
        } else {
            destroyBetween(b, n, b.l, b.j);
        }
        return true;
    }
    SyntaxNode *sNode = nodeOf(b, s);
    bool sEnclosesN = false;
    for (SyntaxNode *x = n; x != nullptr; x = enclosingOf(x))
        if (x == sNode) sEnclosesN = true;
    if (s->symClass == scScope && !sEnclosesN) crossIntoNested(b, s, commonScope(b, nSym, s));
    else if (b.j < b.l) crossCheck(b, s, b.j, b.l);
    leaveScopes(b, n, true);
    return true;
}

zqbool astScopeBreakChecks(SyntaxNode *procNode) {
    bool ok = true;
    SyntaxNode *brk = astPayloadPtr<SyntaxNode>(procNode, pwBreakHead);
    while (brk != nullptr) {
        SyntaxNode *next = brk->next;
        if (ok && !checkBreak(procNode, brk)) ok = false;
        brk->l = nullptr;
        astReleaseNode(brk);
        brk = next;
    }
    procNode->payload[pwBreakHead] = procNode->payload[pwBreakTail] = 0;
    return ok ? zqTrue : zqFalse;
}

// ---- emission ----

static ProcExtension *frameOwner() {
    SymbolRecord *proc = parser.currentProc;
    return proc != nullptr && proc->symClass == scProc ? proc->proc.ext : nullptr;
}

// The block's locals take frame bytes from where the block begins; when it
// ends they are given back, so sibling blocks share the space.
VirtualReg *astEmitScopeBegin(SyntaxNode *node) {
    if (ProcExtension *ext = frameOwner()) node->sym->scope.savedFrameBytes = ext->frameBytes;
    if (!emitting()) return nullptr;
    irActiveTable.slotScopeBegin(node->sym);
    astDeclareLocals(node->sym->scope.members.head);
    return nullptr;
}

VirtualReg *astEmitScopeEnd(SyntaxNode *node) {
    if (emitting()) irActiveTable.slotScopeEnd(node->sym);
    if (ProcExtension *ext = frameOwner())
        ext->frameBytes = std::max(node->sym->scope.savedFrameBytes, ext->frameFloor);
    return nullptr;
}
