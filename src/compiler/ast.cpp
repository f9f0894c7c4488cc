// ast: the syntax-node core: the node pool, release and deep copy of trees,
// the LINK helpers, the addressability test, spilling into temporaries and
// the start and end of the tree state of a module.
#include "ast.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast-implicit.h"
#include "list.h"
#include "stack.h"

SyntaxTreeState astState;

constexpr int32_t nodePoolFirstChunk = 8192;
constexpr int32_t callTempChunk = 32;
constexpr int32_t asmPieceChunk = 16;

static bool isTempVariable(const SymbolRecord *sym) {
    return sym != nullptr && sym->symClass == scVariable && (sym->attrs & saTemp) != 0;
}

static bool isBitfield(const SymbolRecord *field) {
    return field != nullptr && field->var.bitWidth > 0;
}

void astStartup() {
    poolListInit(&astState.nodePool, nodePoolFirstChunk, sizeof(SyntaxNode),
                 plfLinkFree | plfUsedList);
    astState.emitFlag = zqTrue;
    astState.astPendingInitLists = 0;
    astState.pendingBitfields = 0;
    astState.astCurScope = nullptr;
    astState.astFoldDepth = 0;
    astState.lentCount = 0;
    poolListInit(&astState.callTempPool, callTempChunk, sizeof(CallTemp), plfLinkFree | plfUsedList);
    astProcRegistryStart();
    astDataStart();
    astPendingDtorsStart();
    poolListInit(&astState.asmPiecePool, asmPieceChunk, sizeof(AsmPiece), plfLinkFree | plfUsedList);
    // What the symbol table builds or reads as trees, while the node pool exists.
    symtabTreeHooks.copyTree = astCopyTree;
    symtabTreeHooks.addStatement = astAddStatement;
    symtabTreeHooks.constAsText = astConstAsText;
    symtabTreeHooks.strLiteralOf = astStrLiteralSymOf;
    astImplicitHooksInstall();
    symtabTreeHooks.optimizeTree = astRunOptimizerPasses;
}

void astShutdown() {
    astImplicitHooksRemove();
    symtabTreeHooks.copyTree = nullptr;
    symtabTreeHooks.addStatement = nullptr;
    symtabTreeHooks.constAsText = nullptr;
    symtabTreeHooks.strLiteralOf = nullptr;
    symtabTreeHooks.optimizeTree = nullptr;
    poolListEnd(&astState.asmPiecePool);
    astPendingDtorsEnd();
    astProcRegistryEnd();
    poolListEnd(&astState.callTempPool);
    poolListEnd(&astState.nodePool);
}

SyntaxNode *astNewNode(int32_t kind, uint32_t dtype, SymbolRecord *subtype) {
    auto *node = static_cast<SyntaxNode *>(poolListNewNode(&astState.nodePool));
    node->kind = kind;
    node->dtype = dtype;
    node->subtype = subtype;
    node->sym = nullptr;
    node->vectorWidth = 0;
    node->l = nullptr;
    node->r = nullptr;
    return node;
}

// A lent root met by a release (how 1) or a discard (how 2): noted, not freed.
static bool noteLent(const SyntaxNode *node, int32_t how) {
    for (int32_t i = astState.lentCount - 1; i >= 0; i--) {
        if (astState.lentTrees[i] != node) continue;
        if (astState.lentDropped[i] < how) astState.lentDropped[i] = how;
        return true;
    }
    return false;
}

int32_t astLendTree(SyntaxNode *tree) {
    int32_t loan = astState.lentCount;
    if (loan >= int32_t(sizeof astState.lentTrees / sizeof astState.lentTrees[0])) return -1;
    astState.lentTrees[loan] = tree;
    astState.lentDropped[loan] = 0;
    astState.lentCount++;
    return loan;
}

void astEndLoan(int32_t loan, zqbool taken) {
    if (loan < 0 || loan != astState.lentCount - 1) return;
    astState.lentCount--;
    if (taken == zqFalse) return;
    SyntaxNode *tree = astState.lentTrees[loan];
    if (astState.lentDropped[loan] == 2) astDiscardTree(tree);
    else if (astState.lentDropped[loan] == 1) astReleaseNode(tree);
}

void astReleaseNode(SyntaxNode *node) {
    if (node == nullptr) return;
    if (astState.lentCount != 0 && noteLent(node, 1)) return;
    if (node->kind == nkVar && isTempVariable(node->sym)) astPendingDtorsUnref(node->sym);
    poolListDeleteNode(&astState.nodePool, node);
}

// Frees what a node owns beyond its children: comment texts and inline
// assembly pieces, which would otherwise be lost with a discarded statement.
static void freeOwnedPayload(SyntaxNode *node) {
    if (node->kind == nkLit) {
        free(astPayloadPtr<char>(node, 0));
        node->payload[0] = 0;
    } else if (node->kind == nkAsm) {
        astAsmPiecesFree(astPayloadPtr<AsmPiece>(node, 0));
        node->payload[0] = 0;
    }
}

// The nodes a release has still to visit (a release of call temporaries
// met on the way stacks its own above them).
static std::vector<SyntaxNode *> pendingNodes;

// A tree of any depth is released: the walk keeps the nodes it has still to
// visit in a list of its own instead of recursing.
void astDiscardTree(SyntaxNode *tree) {
    if (tree == nullptr) return;
    size_t base = pendingNodes.size();
    pendingNodes.push_back(tree);
    while (pendingNodes.size() > base) {
        SyntaxNode *node = pendingNodes.back();
        pendingNodes.pop_back();
        if (astState.lentCount != 0 && noteLent(node, 2)) continue;
        if (node->kind == nkCall) astCallTempsRelease(node);
        if (node->r != nullptr) pendingNodes.push_back(node->r);
        if (node->l != nullptr) pendingNodes.push_back(node->l);
        freeOwnedPayload(node);
        astReleaseNode(node);
    }
}

bool astTreeDeeperThan(const SyntaxNode *tree, int32_t limit) {
    static std::vector<std::pair<const SyntaxNode *, int32_t>> pending;
    pending.clear();
    if (tree != nullptr) pending.emplace_back(tree, 1);
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > limit) {
            pending.clear();
            return true;
        }
        if (node->l != nullptr) pending.emplace_back(node->l, depth + 1);
        if (node->r != nullptr) pending.emplace_back(node->r, depth + 1);
    }
    return false;
}

// Gives a copied IIF or LOOP a label of its own, so that the original and the
// copy can be emitted in one procedure.
static void renewLabel(SyntaxNode *copy, int32_t word) {
    SymbolRecord *oldLabel = astPayloadPtr<SymbolRecord>(copy, word);
    if (oldLabel == nullptr) return;
    SymbolRecord *newLabel = astNewAnonymousLabel();
    astSwapSymbolInTree(copy, oldLabel, newLabel);
    astSetPayloadPtr(copy, word, newLabel);
}

SyntaxNode *astCopyTree(SyntaxNode *tree) {
    if (tree == nullptr) return nullptr;
    SyntaxNode *copy = astNewNode(tree->kind, tree->dtype, tree->subtype);
    *copy = *tree;
    copy->l = astCopyTree(tree->l);
    copy->r = astCopyTree(tree->r);
    switch (tree->kind) {
    case nkVar:
        if (isTempVariable(tree->sym)) astPendingDtorsRef(tree->sym);
        break;
    case nkCall:
        astCallTempsCopy(tree, copy);
        break;
    case nkIif:
        renewLabel(copy, 0);
        break;
    case nkLoop:
        renewLabel(copy, 2);
        break;
    case nkTypeIni:
        astState.astPendingInitLists++;
        copy->payload[4] = 0;
        astInitListCopy(tree, copy);
        break;
    case nkField:
        if (isBitfield(tree->sym)) astState.pendingBitfields++;
        break;
    case nkLit: {
        // The copy owns its own comment text.
        const char *text = astPayloadPtr<char>(tree, 0);
        astSetPayloadPtr(copy, 0, text != nullptr ? strdup(text) : nullptr);
        break;
    }
    case nkAsm:
        astSetPayloadPtr(copy, 0, astAsmPiecesCopy(astPayloadPtr<AsmPiece>(tree, 0)));
        break;
    default:
        break;
    }
    return copy;
}

SyntaxNode *astLinkValueNode(SyntaxNode *node) {
    while (node != nullptr && node->kind == nkLink) {
        switch (node->payload[0]) {
        case 1: node = node->l; break;
        case 2: node = node->r; break;
        default: return nullptr;
        }
    }
    return node;
}

// A call on a side that gives no value has its result dropped.
static void dropCallValue(SyntaxNode *node) {
    if (node != nullptr && node->kind == nkCall) astSetTypeDeep(node, 0, nullptr);
}

SyntaxNode *astMakeLink(SyntaxNode *left, SyntaxNode *right, int32_t valueSide) {
    if (valueSide != 1) dropCallValue(left);
    if (valueSide != 2) dropCallValue(right);
    if (left == nullptr) return right;
    if (right == nullptr) return left;
    SyntaxNode *valueNode = valueSide == 1 ? left : valueSide == 2 ? right : nullptr;
    SyntaxNode *link = valueNode != nullptr ? astNewNode(nkLink, valueNode->dtype, valueNode->subtype)
                                            : astNewNode(nkLink, astNoType, nullptr);
    link->payload[0] = valueSide;
    link->l = left;
    link->r = right;
    return link;
}

SyntaxNode *astDropLinkValue(SyntaxNode *node) {
    if (node == nullptr) return nullptr;
    if (node->kind != nkLink) {
        astDiscardTree(node);
        return nullptr;
    }
    SyntaxNode *left = node->l;
    SyntaxNode *right = node->r;
    int32_t side = int32_t(node->payload[0]);
    if (side == 1) left = astDropLinkValue(left);
    else if (side == 2) right = astDropLinkValue(right);
    astReleaseNode(node);
    return astMakeLink(left, right, side);
}

bool astIsAddressable(const SyntaxNode *node) {
    if (node == nullptr) return false;
    switch (node->kind) {
    case nkCallCtor:
    case nkVar:
    case nkIdx:
    case nkDeref:
    case nkIif:
    case nkTypeIni:
        return true;
    case nkField:
        return !isBitfield(node->sym);
    case nkLink: {
        if (node->payload[0] == 0) return false;
        return astIsAddressable(astLinkValueNode(const_cast<SyntaxNode *>(node)));
    }
    default:
        return false;
    }
}

// A DEREF of the pointer temporary that holds the expression's address.
static SyntaxNode *derefOfTemp(SymbolRecord *temp, uint32_t dtype, SymbolRecord *subtype) {
    return astMakeDeref(astMakeVar(temp, 0, temp->type, temp->subtype), dtype, subtype, 0);
}

SyntaxNode *astSpillToTemp(SyntaxNode **expr) {
    SyntaxNode *e = *expr;
    if (e == nullptr) return nullptr;
    // A bitfield: spill its record expression and rebuild the field access.
    if (e->kind == nkField && isBitfield(e->sym)) {
        SyntaxNode *record = e->l;
        SymbolRecord *field = e->sym;
        uint32_t dtype = e->dtype;
        SymbolRecord *subtype = e->subtype;
        e->l = nullptr;
        astReleaseNode(e);
        SyntaxNode *stmt = astSpillToTemp(&record);
        SyntaxNode *rebuilt = astNewNode(nkField, dtype, subtype);
        rebuilt->sym = field;
        rebuilt->l = record;
        *expr = rebuilt;
        return stmt;
    }
    // A string result: keep a pointer to it and read through that.
    int32_t base = typeBase(e->dtype);
    if (e->kind == nkCall && typePtrDepth(e->dtype) == 0 && (base == btString || base == btWstring)) {
        uint32_t dtype = e->dtype;
        SymbolRecord *subtype = e->subtype;
        astSetTypeDeep(e, typeAddPtr(dtype), subtype);
        SyntaxNode *stmt = astIsolateSideEffects(&e);
        *expr = astMakeDeref(e, dtype, subtype, 0);
        return stmt;
    }
    // Anything else: a pointer temporary initialised with its address.
    // The address constructor takes the expression over and may release it
    // (the address of a DEREF is its pointer), so its type is kept first.
    uint32_t dtype = e->dtype;
    SymbolRecord *subtype = e->subtype;
    uint32_t ptrType = typeAddPtr(dtype);
    SymbolRecord *temp = astNewTempVar(ptrType, subtype);
    SyntaxNode *stmt = astMakeAssign(astMakeVar(temp, 0, ptrType, subtype), astMakeAddrOf(e),
                                     assignInit);
    *expr = derefOfTemp(temp, dtype, subtype);
    return stmt;
}

SyntaxNode *astIsolateSideEffects(SyntaxNode **expr) {
    *expr = astFoldLiteralConcat(*expr);
    SyntaxNode *e = *expr;
    if (e == nullptr) return nullptr;
    uint32_t low = typeLow(e->dtype);
    if (low == btZstring || low == btWstring || low == btString || low == btFixString ||
        low == btStruct)
        return astSpillToTemp(expr);
    SymbolRecord *temp = astNewTempVar(e->dtype, e->subtype);
    SyntaxNode *stmt =
        astMakeAssign(astMakeVar(temp, 0, e->dtype, e->subtype), e, assignInit);
    *expr = astMakeVar(temp, 0, temp->type, temp->subtype);
    return stmt;
}

int32_t astNegateRelOp(int32_t op) {
    switch (op) {
    case opEq: return opNe;
    case opNe: return opEq;
    case opGt: return opLe;
    case opLe: return opGt;
    case opLt: return opGe;
    case opGe: return opLt;
    default: return op;
    }
}

const char *astOpName(int32_t op) {
    static char text[24];
    if (op >= 0 && op < astOperatorCount) return astOperatorTable[op].printName;
    snprintf(text, sizeof text, "OP:%d", op);
    return text;
}
