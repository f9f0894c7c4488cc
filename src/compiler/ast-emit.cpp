// ast-emit: the emit dispatcher and the table of emit handlers by node kind.
// The handlers live with the builders of their kinds.

#include "ast-areas.h"
#include "ast.h"

VirtualReg *astEmitNodeToIr(SyntaxNode *node) {
    if (node == nullptr) return nullptr;
    AstEmitHandler handler = astNodeEmitTable[node->kind];
    return handler != nullptr ? handler(node) : nullptr;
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
