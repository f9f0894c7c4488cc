// ast-emit: the emit dispatcher and the table of emit handlers by node kind.
// The handlers here give each kind its plain form: values become operands,
// statements become the backend operation they stand for, and kinds whose
// code needs more than that walk and release their children.
#include <cstdlib>
#include <cstring>

#include "ast-areas.h"
#include "ast.h"

VirtualReg *astEmitNodeToIr(SyntaxNode *node) {
    if (node == nullptr) return nullptr;
    AstEmitHandler handler = astNodeEmitTable[node->kind];
    return handler != nullptr ? handler(node) : nullptr;
}

static bool emitting() {
    return astState.emitFlag != zqFalse;
}

// Emits a child and returns it to the pool.
static VirtualReg *emitChild(SyntaxNode *child) {
    VirtualReg *v = astEmitNodeToIr(child);
    astReleaseNode(child);
    return v;
}

// The form of kinds without code of their own yet: both children walked.
static VirtualReg *emitChildrenOnly(SyntaxNode *node) {
    emitChild(node->l);
    emitChild(node->r);
    return nullptr;
}

static bool hasValue(uint32_t dtype) {
    return dtype != astNoType && typeLow(dtype) != btAny;
}

[[gnu::weak]] VirtualReg *astEmitNop(SyntaxNode *) {
    return nullptr;
}

[[gnu::weak]] VirtualReg *astEmitLoad(SyntaxNode *node) {
    VirtualReg *v = emitChild(node->l);
    if (!emitting()) return nullptr;
    if (node->payload[0] != 0) {
        VirtualReg *result = irActiveTable.slotNewVregReg(node->dtype, node->subtype);
        irActiveTable.slotLoadResult(v, result);
    } else {
        irActiveTable.slotLoad(v);
    }
    return nullptr;
}

[[gnu::weak]] VirtualReg *astEmitBranch(SyntaxNode *node) {
    VirtualReg *target = emitChild(node->l);
    if (!emitting()) return nullptr;
    int32_t op = int32_t(node->payload[0]);
    if (op == opJumpPtr) irActiveTable.slotJumpIndirect(target);
    else irActiveTable.slotBranch(op, astPayloadPtr<SymbolRecord>(node, 2));
    return nullptr;
}

[[gnu::weak]] VirtualReg *astEmitJumpTable(SyntaxNode *node) {
    emitChild(node->l);
    free(astPayloadPtr<int64_t>(node, 0));
    free(astPayloadPtr<SymbolRecord *>(node, 1));
    node->payload[0] = node->payload[1] = 0;
    return nullptr;
}

// Arguments are pushed in the order of the CALL's list; a call made while
// another one's arguments are pushed is one level deeper.
[[gnu::weak]] VirtualReg *astEmitCall(SyntaxNode *node) {
    static int32_t callLevel = 0;
    int32_t level = callLevel++;
    SyntaxNode *arg = node->r;
    while (arg != nullptr) {
        SyntaxNode *next = arg->r;
        VirtualReg *v = emitChild(arg->l);
        if (emitting()) irActiveTable.slotPushArg(arg->sym, v, 0, level, nullptr);
        astReleaseNode(arg);
        arg = next;
    }
    node->r = nullptr;
    VirtualReg *pointer = emitChild(node->l);
    node->l = nullptr;
    astCallTempsRelease(node);
    callLevel--;
    if (!emitting()) return nullptr;
    VirtualReg *result = nullptr;
    if (hasValue(node->dtype)) result = irActiveTable.slotNewVregReg(node->dtype, node->subtype);
    if (pointer != nullptr)
        irActiveTable.slotCallIndirect(node->sym, pointer, result, 0, level);
    else
        irActiveTable.slotCall(node->sym, 0, result, level);
    return result;
}

[[gnu::weak]] VirtualReg *astEmitCallCtor(SyntaxNode *node) {
    emitChild(node->l);
    return emitChild(node->r);
}

[[gnu::weak]] VirtualReg *astEmitStackOp(SyntaxNode *node) {
    VirtualReg *v = emitChild(node->l);
    if (emitting() && irActiveTable.slotStackOp != nullptr)
        irActiveTable.slotStackOp(int32_t(node->payload[0]), v, 0);
    return nullptr;
}

[[gnu::weak]] VirtualReg *astEmitMemOp(SyntaxNode *node) {
    VirtualReg *dst = emitChild(node->l);
    VirtualReg *src = emitChild(node->r);
    if (emitting()) irActiveTable.slotMemOp(int32_t(node->payload[2]), dst, src, node->payload[0]);
    return nullptr;
}

[[gnu::weak]] VirtualReg *astEmitLoop(SyntaxNode *node) {
    return emitChildrenOnly(node);
}

[[gnu::weak]] VirtualReg *astEmitLink(SyntaxNode *node) {
    VirtualReg *left = emitChild(node->l);
    VirtualReg *right = emitChild(node->r);
    switch (node->payload[0]) {
    case 1: return left;
    case 2: return right;
    default: return nullptr;
    }
}

[[gnu::weak]] VirtualReg *astEmitField(SyntaxNode *node) {
    return emitChild(node->l);
}

[[gnu::weak]] VirtualReg *astEmitLabel(SyntaxNode *node) {
    if (!emitting()) return nullptr;
    if (node->payload[0] != 0) irActiveTable.slotLabelNow(node->sym);
    else irActiveTable.slotLabel(node->sym);
    return nullptr;
}

[[gnu::weak]] VirtualReg *astEmitDecl(SyntaxNode *node) {
    return emitChildrenOnly(node);
}

[[gnu::weak]] VirtualReg *astEmitWholeArray(SyntaxNode *node) {
    return emitChild(node->l);
}

[[gnu::weak]] VirtualReg *astEmitComment(SyntaxNode *node) {
    char *text = astPayloadPtr<char>(node, 0);
    if (emitting() && text != nullptr) irActiveTable.slotComment(text);
    free(text);
    node->payload[0] = 0;
    return nullptr;
}

[[gnu::weak]] VirtualReg *astEmitAsm(SyntaxNode *node) {
    AsmPiece *pieces = astPayloadPtr<AsmPiece>(node, 0);
    if (emitting()) irActiveTable.slotInlineAsm(pieces);
    astAsmPiecesFree(pieces);
    node->payload[0] = 0;
    return nullptr;
}

[[gnu::weak]] VirtualReg *astEmitDebugMarker(SyntaxNode *node) {
    if (emitting() && irActiveTable.slotDebugInfo != nullptr)
        irActiveTable.slotDebugInfo(int32_t(node->payload[2]), parser.currentProc,
                                    intptr_t(node->payload[0]), intptr_t(node->payload[1]));
    return nullptr;
}

[[gnu::weak]] VirtualReg *astEmitScopeBegin(SyntaxNode *node) {
    if (emitting()) irActiveTable.slotScopeBegin(node->sym);
    return nullptr;
}

[[gnu::weak]] VirtualReg *astEmitScopeEnd(SyntaxNode *node) {
    if (emitting()) irActiveTable.slotScopeEnd(node->sym);
    return nullptr;
}

[[gnu::weak]] VirtualReg *astEmitVaMacro(SyntaxNode *node) {
    return emitChildrenOnly(node);
}

constexpr AstEmitHandler astNodeEmitTable[astNodeKindCount] = {
    astEmitNop,          // NOP
    astEmitLoad,         // LOAD
    astEmitAssign,       // ASSIGN
    astEmitBinOp,        // BOP
    astEmitUnaryOp,      // UOP
    astEmitConv,         // CONV
    astEmitAddrOf,       // ADDROF
    astEmitBranch,       // BRANCH
    astEmitJumpTable,    // JMPTB
    astEmitCall,         // CALL
    astEmitCallCtor,     // CALLCTOR
    astEmitStackOp,      // STACK
    astEmitMemOp,        // MEM
    astEmitLoop,         // LOOP
    nullptr,             // COMP: never built
    astEmitLink,         // LINK
    astEmitConst,        // CONST
    astEmitVar,          // VAR
    astEmitIndex,        // IDX
    astEmitField,        // FIELD
    astEmitDeref,        // DEREF
    astEmitLabel,        // LABEL
    nullptr,             // ARG: loaded by the CALL handler
    astEmitOffset,       // OFFSET
    astEmitDecl,         // DECL
    astEmitWholeArray,   // NIDXARRAY
    astEmitIif,          // IIF
    astEmitComment,      // LIT
    astEmitAsm,          // ASM
    nullptr,             // DATASTMT: turned into data when parsed
    astEmitDebugMarker,  // DBG
    astEmitBoundCheck,   // BOUNDCHK
    astEmitNullPtrCheck, // PTRCHK
    astEmitScopeBegin,   // SCOPEBEGIN
    astEmitScopeEnd,     // SCOPEEND
    nullptr,             // SCOPE_BREAK: kept in the PROC's break list
    nullptr,             // TYPEINI
    nullptr,             // TYPEINI_PAD
    nullptr,             // TYPEINI_ASSIGN
    nullptr,             // TYPEINI_CTORCALL
    nullptr,             // TYPEINI_CTORLIST
    nullptr,             // TYPEINI_SCOPEINI
    nullptr,             // TYPEINI_SCOPEEND
    nullptr,             // PROC: emitted with its procedure
    astEmitVaMacro,      // MACRO
};
