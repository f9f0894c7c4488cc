// ast-node-check: run-time checks of array indexes (BOUNDCHK) and pointers
// (PTRCHK). The node keeps the checked value in a temporary, calls the
// runtime's check with the value and the source position, and jumps to the
// address the check returns when it fails; constant values are checked at
// compile time instead.
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "rtl.h"
#include "symb-label.h"
#include "symb.h"

static SyntaxNode *newCheck(int32_t kind, SyntaxNode *value, SymbolRecord *temp, SyntaxNode *call) {
    SyntaxNode *node = astNewNode(kind, value->dtype, value->subtype);
    node->l = value;
    node->sym = temp;
    node->r = call;
    return node;
}

static SyntaxNode *tempVar(SymbolRecord *temp) {
    return astMakeVar(temp, 0, temp->type, temp->subtype);
}

SyntaxNode *astMakeBoundCheck(SyntaxNode *i, SyntaxNode *lo, SyntaxNode *hi, int32_t line,
                              const char *moduleName) {
    if (i == nullptr || hi == nullptr) {
        astDiscardTree(i);
        astDiscardTree(lo);
        astDiscardTree(hi);
        return nullptr;
    }
    if (lo != nullptr && lo->kind == nkConst && i->kind == nkConst) {
        int64_t index = astConstInt64Value(i);
        bool outside = index < astConstInt64Value(lo) ||
                       (hi->kind == nkConst && index > astConstInt64Value(hi));
        astDiscardTree(lo);
        astDiscardTree(hi);
        if (outside) {
            astDiscardTree(i);
            return nullptr;
        }
        return i;
    }
    if (lo != nullptr && lo->kind == nkConst && astConstEqualsZero(lo)) {
        astDiscardTree(lo);
        lo = nullptr;
    }
    SymbolRecord *temp = astNewTempVar(i->dtype, i->subtype);
    SyntaxNode *call = rtlBuildBoundCheck(tempVar(temp), lo, hi, line, moduleName);
    return newCheck(nkBoundChk, i, temp, call);
}

static int32_t currentLine() {
    return diagLexerHooks.currentLine != nullptr ? diagLexerHooks.currentLine() : 0;
}

SyntaxNode *astMakeBoundCheckHere(SyntaxNode *i, SyntaxNode *lo, SyntaxNode *hi) {
    return astMakeBoundCheck(i, lo, hi, currentLine(), core.inputFile.name);
}

SyntaxNode *astMakeNullPtrCheck(SyntaxNode *p, int32_t line, const char *moduleName) {
    if (p == nullptr || p->kind == nkConst) return p;
    SymbolRecord *temp = astNewTempVar(p->dtype, p->subtype);
    SyntaxNode *call = rtlBuildNullPtrCheck(tempVar(temp), line, moduleName);
    return newCheck(nkPtrChk, p, temp, call);
}

SyntaxNode *astMakeNullPtrCheckHere(SyntaxNode *p) {
    return astMakeNullPtrCheck(p, currentLine(), core.inputFile.name);
}

// Stores the value, calls the check and jumps away when it answers with an
// address; the value of the node is the temporary.
static VirtualReg *emitCheck(SyntaxNode *node, int32_t assignOptions) {
    if (node->l == nullptr || node->r == nullptr) return nullptr;
    SyntaxNode *store = astMakeAssign(tempVar(node->sym), node->l, assignOptions);
    node->l = nullptr;
    astEmitNodeToIr(store);
    astReleaseNode(store);
    VirtualReg *answer = astEmitNodeToIr(node->r);
    astReleaseNode(node->r);
    node->r = nullptr;
    if (astState.emitFlag != zqFalse) {
        SymbolRecord *passed = symtabCreateLabel(nullptr, 0);
        VirtualReg *zero = irActiveTable.slotNewVregImmInt(btInteger, nullptr, 0);
        irActiveTable.slotBinaryOp(opEq, answer, zero, nullptr, passed);
        irActiveTable.slotJumpIndirect(answer);
        irActiveTable.slotLabel(passed);
    }
    SyntaxNode *value = tempVar(node->sym);
    VirtualReg *result = astEmitNodeToIr(value);
    astReleaseNode(value);
    return result;
}

VirtualReg *astEmitBoundCheck(SyntaxNode *node) {
    return emitCheck(node, assignInit);
}

VirtualReg *astEmitNullPtrCheck(SyntaxNode *node) {
    return emitCheck(node, assignInit | assignNoCheck);
}
