// ast-branch: BRANCH nodes for every kind of jump, the dense jump table of
// SELECT CASE AS CONST, and LOOP nodes wrapping a loop body.
#include "ast-areas.h"
#include "ast-branch.h"

#include <cstdlib>
#include <cstring>

#include "ast-expr.h"
#include "ast.h"
#include "list.h"
#include "symb-mangle.h"
#include "symb-var.h"
#include "symb.h"

// When this is false the emitters below still walk and release their children and free their
// arrays; only the calls into irActiveTable are left out.
static bool emitting() {
    return astState.emitFlag != zqFalse;
}

// The node takes its type from expr, or astNoType when there is none, and holds expr as its left
// child. Word 0 is the op and word 2 the label, which is null for a jump through an address.
// astEmitBranch reads both words back.
SyntaxNode *astMakeBranch(int32_t op, SymbolRecord *label, SyntaxNode *expr) {
    SyntaxNode *node = astNewNode(nkBranch, expr != nullptr ? expr->dtype : astNoType,
                                  expr != nullptr ? expr->subtype : nullptr);
    for (int64_t &word : node->payload) word = 0;
    node->payload[0] = op;
    node->payload[1] = 1;
    astSetPayloadPtr(node, 2, label);
    node->l = expr;
    return node;
}

VirtualReg *astEmitBranch(SyntaxNode *node) {
    int32_t op = int32_t(node->payload[0]);
    // A branch on the flags of an operation whose node the optimiser has
    // since folded into a constant or a plain value has no flags to go by:
    // it is decided here, or compares the value with 0.
    bool noFlags = (op == opJne || op == opJeq) && node->l != nullptr && node->l->kind != nkBop;
    // Emitting releases the child, so its kind has to be tested before this point.
    VirtualReg *v = astEmitNodeToIr(node->l);
    astReleaseNode(node->l);
    node->l = nullptr;
    if (!emitting()) return v;
    SymbolRecord *label = astPayloadPtr<SymbolRecord>(node, 2);
    if (noFlags && label != nullptr && v != nullptr) {
        // A constant settles the jump now: with opJeq, 0 gives an unconditional jump, while 5
        // emits nothing and control falls through. With opJne it is the other way round.
        if (v->kind == vrImm) {
            if ((v->imm != 0) == (op == opJne)) irActiveTable.slotBranch(opJmp, label);
        } else {
            VirtualReg *zero = irActiveTable.slotNewVregImmInt(typeLow(v->dtype), v->subtype, 0);
            irActiveTable.slotBinaryOp(op == opJne ? opNe : opEq, v, zero, nullptr, label);
        }
        return v;
    }
    // A label takes precedence over the op's special cases. Without one, opJumpPtr jumps to the
    // address in v, opRet needs a backend that fills slotGosubReturn, and other ops emit nothing.
    if (label != nullptr) irActiveTable.slotBranch(op, label);
    else if (op == opJumpPtr) irActiveTable.slotJumpIndirect(v);
    else if (op == opRet && irActiveTable.slotGosubReturn != nullptr) irActiveTable.slotGosubReturn(0);
    return v;
}

SyntaxNode *astMakeJumpTableNode(SyntaxNode *selectorExpr, SymbolRecord *tableSym,
                                 const int64_t *values, SymbolRecord *const *labels, int32_t count,
                                 SymbolRecord *elseLabel, int64_t bias, int64_t span) {
    // The node gets its own copies, which astEmitJumpTable frees, so the caller may release its
    // arrays at once. The extra element keeps the allocations non-empty for a count of 0, and
    // values and labels are not read then.
    size_t n = count > 0 ? size_t(count) : 0;
    auto *valueCopy = static_cast<int64_t *>(checkedCalloc((n + 1) * sizeof(int64_t)));
    auto *labelCopy = static_cast<SymbolRecord **>(checkedCalloc((n + 1) * sizeof(SymbolRecord *)));
    if (n > 0) {
        memcpy(valueCopy, values, n * sizeof(int64_t));
        memcpy(labelCopy, labels, n * sizeof(SymbolRecord *));
    }
    SyntaxNode *node = astNewNode(nkJmpTb, astNoType, nullptr);
    for (int64_t &word : node->payload) word = 0;
    node->sym = tableSym;
    astSetPayloadPtr(node, 0, valueCopy);
    astSetPayloadPtr(node, 1, labelCopy);
    node->payload[2] = count;
    astSetPayloadPtr(node, 3, elseLabel);
    node->payload[4] = bias;
    node->payload[6] = span;
    node->l = selectorExpr;
    return astMakeLink(nullptr, node, 0);
}

VirtualReg *astEmitJumpTable(SyntaxNode *node) {
    VirtualReg *selector = astEmitNodeToIr(node->l);
    astReleaseNode(node->l);
    node->l = nullptr;
    auto *values = astPayloadPtr<int64_t>(node, 0);
    auto *labels = astPayloadPtr<SymbolRecord *>(node, 1);
    if (emitting())
        irActiveTable.slotJumpTable(selector, node->sym, values, labels, int32_t(node->payload[2]),
                                    astPayloadPtr<SymbolRecord>(node, 3), node->payload[4],
                                    node->payload[6]);
    // The copies are freed even when nothing is emitted, and the words are cleared so that the
    // node keeps no pointers to freed memory.
    free(values);
    free(labels);
    node->payload[0] = node->payload[1] = 0;
    return nullptr;
}

// Builds one of three shapes. An empty table on the gas or LLVM backend is a plain jump to
// elseLabel. Otherwise gas gets a range check, an indirect jump and the table node, in that order,
// while other backends get only the table node, with a null table symbol.
SyntaxNode *astComposeJumpTable(SymbolRecord *selectorSym, const int64_t *values,
                                SymbolRecord *const *labels, int32_t count,
                                SymbolRecord *elseLabel, int64_t bias, int64_t span) {
    int32_t backend = coreOptionGet(optBackend);
    if ((backend == beGas || backend == beLlvm) && count <= 0)
        return astMakeBranch(opJmp, elseLabel, nullptr);
    uint32_t selType = selectorSym->type;
    SymbolRecord *table = nullptr;
    SyntaxNode *chain = nullptr;
    if (backend == beGas) {
        // The bounds 0 to span give span + 1 pointer entries, one for each offset that passes the
        // range check below.
        ArrayDim dim = {0, span};
        table = symtabCreateVariable(symtabNewLabelName(), nullptr, btAny + typePtrLevel, nullptr, 0,
                                     1, &dim, saShared | saStatic, 0);
        if (table != nullptr) table->status |= ssJumpTableVar;
        // selector - bias > span sends both sides of the table to CASE ELSE.
        // The arithmetic wraps like the selector's own unsigned type.
        int64_t negBias = int64_t(0 - uint64_t(bias));
        // With bias 10 and span 5, selector 12 gives 2 and stays in the table. 16 gives 6, and 9
        // wraps to a huge unsigned number; both exceed 5 and go to elseLabel.
        SyntaxNode *offsetSel =
            astMakeBinOp(opAdd, astMakeVar(selectorSym, 0, selType, nullptr),
                         astMakeIntConst(negBias, selType, nullptr), nullptr, bopResultReg);
        chain = astMakeBinOp(opGt, offsetSel, astMakeIntConst(span, selType, nullptr), elseLabel, 0);
        if (table != nullptr) {
            astState.astFoldDepth++;
            // The bias is folded into the table's start offset, so the index can use the raw
            // selector. With bias 10 and 8-byte pointers the start is -80; selector 12 adds 96,
            // which reaches byte 16, entry 2.
            int64_t start = astConstValueAs(
                btInteger, astMakeIntConst(int64_t(uint64_t(negBias) * uint64_t(core.ptrByteSize)), btLongint,
                                           nullptr));
            astState.astFoldDepth--;
            SyntaxNode *index = astMakeBinOp(opMul, astMakeVar(selectorSym, 0, selType, nullptr),
                                             astMakeIntConst(core.ptrByteSize, selType, nullptr),
                                             nullptr, bopResultReg);
            SyntaxNode *entry = astMakeIndex(astMakeVar(table, start, table->type, nullptr), index);
            // This jump must stay behind the range check in the chain, as nothing else keeps the
            // index inside the table.
            chain = astMakeLink(chain, astMakeBranch(opJumpPtr, nullptr, entry), 0);
        }
    }
    SyntaxNode *jt = astMakeJumpTableNode(astMakeVar(selectorSym, 0, selType, nullptr), table, values,
                                          labels, count, elseLabel, bias, span);
    return astMakeLink(chain, jt, 0);
}

SyntaxNode *astMakeLoop(SymbolRecord *label, SyntaxNode *body) {
    SyntaxNode *node = astNewNode(nkLoop, astNoType, nullptr);
    for (int64_t &word : node->payload) word = 0;
    node->payload[0] = opFor;
    astSetPayloadPtr(node, 2, label);
    node->l = body;
    return node;
}

// A loop emits only its body. The op and label stored by astMakeLoop are not read here, and the
// body's register is dropped because a loop has no value.
VirtualReg *astEmitLoop(SyntaxNode *node) {
    astEmitNodeToIr(node->l);
    astReleaseNode(node->l);
    node->l = nullptr;
    return nullptr;
}
