// ast-stmt: statement nodes that carry no operator logic (labels, comments,
// inline assembly, debug markers, loads, pushes), FIELD accesses, and the
// bitfield lowering that the statement pre-pass runs: a bitfield read
// becomes (container SHR pos) AND mask, a store container = (container AND
// NOT (mask SHL pos)) OR ((value AND mask) SHL pos).
#include "ast-stmt.h"

#include <cstdlib>
#include <cstring>

#include "ast-expr.h"
#include "ast.h"
#include "list.h"
#include "symb.h"

// When this is false the emit functions below still walk and release their trees and return
// registers; they skip only the calls into irActiveTable.
static bool emitting() {
    return astState.emitFlag != zqFalse;
}

// The child node is gone afterwards while its register lives on, so the caller has to clear its
// own pointer to the child.
static VirtualReg *emitChild(SyntaxNode *child) {
    VirtualReg *v = astEmitNodeToIr(child);
    astReleaseNode(child);
    return v;
}

// A null symbol, a non-field and a field of width 0 all count as ordinary, so callers may pass
// node->sym unchecked.
static bool isBitfield(const SymbolRecord *field) {
    return field != nullptr && field->symClass == scField && field->var.bitWidth > 0;
}

static bool isBitfieldNode(const SyntaxNode *node) {
    return node != nullptr && node->kind == nkField && isBitfield(node->sym);
}

// ---- labels, comments, inline assembly, markers ----

SyntaxNode *astMakeLabel(SymbolRecord *label, zqbool placeNow) {
    SyntaxNode *node = astNewNode(nkLabel, astNoType, nullptr);
    node->sym = label;
    node->payload[0] = placeNow;
    // Only the first node made for a label fixes its position. The counter and scope stored here
    // are what checkBreak compares with those of each jump, so the label has to be made while its
    // own scope is still the current one.
    if (label != nullptr && label->symClass == scLabel && !label->label.defined) {
        label->label.defined = zqTrue;
        label->label.stmtCounter = parser.stmtCounter;
        label->label.scope = parser.currentScope;
    }
    return node;
}

SyntaxNode *astMakeComment(const char *text) {
    SyntaxNode *node = astNewNode(nkLit, astNoType, nullptr);
    // The node owns this copy until astEmitComment frees it; null text becomes an empty string.
    astSetPayloadPtr(node, 0, strdup(text != nullptr ? text : ""));
    return node;
}

// The new piece is linked behind previous, replacing whatever followed it. The caller has to keep
// the first piece, since astMakeAsm takes the head of the chain.
AsmPiece *astNewAsmPiece(AsmPiece *previous, int32_t kind) {
    auto *piece = static_cast<AsmPiece *>(poolListNewNode(&astState.asmPiecePool));
    piece->kind = kind;
    piece->text = nullptr;
    piece->sym = nullptr;
    piece->next = nullptr;
    if (previous != nullptr) previous->next = piece;
    return piece;
}

AsmPiece *astAsmPieceText(AsmPiece *previous, const char *text) {
    AsmPiece *piece = astNewAsmPiece(previous, 0);
    piece->text = strdup(text != nullptr ? text : "");
    return piece;
}

AsmPiece *astAsmPieceSymbol(AsmPiece *previous, SymbolRecord *sym) {
    AsmPiece *piece = astNewAsmPiece(previous, 1);
    piece->sym = sym;
    return piece;
}

SyntaxNode *astMakeAsm(AsmPiece *first) {
    SyntaxNode *node = astNewNode(nkAsm, astNoType, nullptr);
    astSetPayloadPtr(node, 0, first);
    return node;
}

SyntaxNode *astMakeDebugMarker(int32_t op, intptr_t data, intptr_t extra) {
    // With debug information off there is no marker at all, and astOpenScope and astCloseScope
    // hand this null straight to astAddStatement.
    if (coreOptionGet(optDebugInfo) == 0) return nullptr;
    SyntaxNode *node = astNewNode(nkDbg, astNoType, nullptr);
    for (int64_t &word : node->payload) word = 0;
    node->payload[0] = data;
    node->payload[1] = extra;
    node->payload[2] = op;
    return node;
}

SyntaxNode *astMakeNop() {
    return astNewNode(nkNop, astNoType, nullptr);
}

// Typed as the array, so that callers can tell an array named whole.
SyntaxNode *astMakeWholeArray(SyntaxNode *arrayExpr) {
    SyntaxNode *node = astNewNode(nkNidxArray, arrayExpr != nullptr ? arrayExpr->dtype : astNoType,
                                  arrayExpr != nullptr ? arrayExpr->subtype : nullptr);
    node->l = arrayExpr;
    return node;
}

SyntaxNode *astStripWholeArray(SyntaxNode *node) {
    if (node == nullptr || node->kind != nkNidxArray) return node;
    SyntaxNode *expr = node->l;
    // The operand is detached first, otherwise discarding the wrapper would take the returned
    // expression with it.
    node->l = nullptr;
    astDiscardTree(node);
    return expr;
}

SyntaxNode *astMakeLoad(SyntaxNode *expr, uint32_t dtype, zqbool isResult) {
    SyntaxNode *node = astNewNode(nkLoad, dtype, nullptr);
    node->payload[0] = isResult;
    node->l = expr;
    return node;
}

SyntaxNode *astMakeStackOp(int32_t op, SyntaxNode *expr) {
    if (expr == nullptr) return nullptr;
    SyntaxNode *node = astNewNode(nkStack, expr->dtype, expr->subtype);
    node->payload[0] = op;
    node->l = expr;
    return node;
}

// ---- FIELD ----

SyntaxNode *astMakeField(SyntaxNode *access, SymbolRecord *field) {
    if (access == nullptr) return nullptr;
    uint32_t dtype = access->dtype;
    SymbolRecord *subtype = access->subtype;
    if (isBitfield(field)) {
        // A Boolean bitfield reads as a signed integer, matching the conversion at the end of
        // bitfieldLoad; other bitfields read as unsigned. The type bits outside typeLowMask are
        // kept from the access.
        uint32_t base = typeLow(access->dtype) == btBoolean ? btInteger : btUinteger;
        dtype = (dtype & ~typeLowMask) | base;
        subtype = nullptr;
        // Counts the bitfield nodes still to be lowered; astLowerBitfields and astUncountBitfields
        // take them off again.
        astState.pendingBitfields++;
    }
    // An access that is already a FIELD is reused, so a chain of members keeps one node, carrying
    // the last field. If the replaced field was a bitfield its count is dropped: going from one
    // bitfield to another adds one and removes one.
    if (access->kind == nkField) {
        if (isBitfield(access->sym) && astState.pendingBitfields > 0) astState.pendingBitfields--;
        access->sym = field;
        access->dtype = dtype;
        access->subtype = subtype;
        return access;
    }
    SyntaxNode *node = astNewNode(nkField, dtype, subtype);
    node->sym = field;
    node->l = access;
    return node;
}

// For a tree that will not reach the lowering: each bitfield node in it is taken off the count,
// which never drops below zero.
void astUncountBitfields(SyntaxNode *tree) {
    if (tree == nullptr || astState.pendingBitfields <= 0) return;
    if (isBitfieldNode(tree)) astState.pendingBitfields--;
    astUncountBitfields(tree->l);
    astUncountBitfields(tree->r);
}

// ---- bitfield lowering ----

static SyntaxNode *uintConst(uint64_t value) {
    return astMakeIntConst(int64_t(value), btUinteger, nullptr);
}

static uint64_t widthMask(int32_t width) {
    // Width 3 gives (1 << 3) - 1 = 7. Width 64 is handled apart because shifting a 64-bit value by
    // 64 is undefined in C++. On a 32-bit target the mask is cut to its low 32 bits.
    uint64_t mask = width >= 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1;
    if (!coreCpuIs64()) mask &= 0xffffffffu;
    return mask;
}

// Width 3 at position 4 gives 7 SHL 4 = 0x70.
static SyntaxNode *positionedMask(const SymbolRecord *field) {
    return astMakeBinOp(opShl, uintConst(widthMask(field->var.bitWidth)),
                        astMakeIntConst(field->var.bitPos, btInteger, nullptr), nullptr, bopResultReg);
}

static bool isBooleanField(const SymbolRecord *field) {
    return typeLow(field->type) == btBoolean;
}

// The new value of the container when the field is assigned value; the
// container (retyped here) stays the caller's.
static SyntaxNode *bitfieldStore(SyntaxNode *container, const SymbolRecord *field, SyntaxNode *value) {
    // The retyping comes before the copy below, so that the copy being read and the container
    // being written have the same type.
    if (isBooleanField(field)) astSetTypeDeep(container, btUinteger, nullptr);
    else astSetTypeDeep(container, field->type, field->subtype);
    // The container itself remains the assignment's left side, so the read needs its own copy.
    // With width 3 at position 4, storing 2 into 0xFF: 0xFF AND NOT 0x70 = 0x8F, the part is 2 SHL
    // 4 = 0x20, and the OR gives 0xAF.
    SyntaxNode *cleared =
        astMakeBinOp(opAnd, astCopyTree(container), astMakeUnaryOp(opNot, positionedMask(field)),
                     nullptr, bopResultReg);
    SyntaxNode *part;
    if (isBooleanField(field)) {
        SyntaxNode *b = value;
        // A value that is already a conversion to Boolean is not converted twice. Where a
        // conversion yields null, the unconverted value is used instead.
        if (!(b->kind == nkConv && typeLow(b->dtype) == btBoolean))
            b = astMakeConversion(btBoolean, nullptr, b, 0, nullptr);
        if (b == nullptr) b = value;
        SyntaxNode *u = astMakeConversion(btUinteger, nullptr, b, 0, nullptr);
        if (u == nullptr) u = b;
        // No shift here: the positioned mask picks the bits in place, which relies on true having
        // every bit set once converted to unsigned.
        part = astMakeBinOp(opAnd, u, positionedMask(field), nullptr, bopResultReg);
    } else {
        // Masking before the shift keeps an oversized value out of the neighbouring bits: 9 in a
        // field of width 3 is stored as 1.
        part = astMakeBinOp(opAnd, value, uintConst(widthMask(field->var.bitWidth)), nullptr,
                            bopResultReg);
        if (field->var.bitPos > 0)
            part = astMakeBinOp(opShl, part,
                                astMakeIntConst(field->var.bitPos, btInteger, nullptr), nullptr,
                                bopResultReg);
    }
    return astMakeBinOp(opOr, cleared, part, nullptr, bopResultReg);
}

// The value of the field read from its container.
static SyntaxNode *bitfieldLoad(SyntaxNode *container, const SymbolRecord *field) {
    if (isBooleanField(field)) astSetTypeDeep(container, btByte, nullptr);
    else astSetTypeDeep(container, typeLow(field->type), field->subtype);
    // Reading width 3 at position 4 from 0xAF: 0xAF SHR 4 = 0x0A, and 0x0A AND 7 = 2. At position
    // 0 the shift is left out.
    SyntaxNode *value = container;
    if (field->var.bitPos > 0)
        value = astMakeBinOp(opShr, value, astMakeIntConst(field->var.bitPos, btInteger, nullptr),
                             nullptr, bopResultReg);
    value = astMakeBinOp(opAnd, value, uintConst(widthMask(field->var.bitWidth)), nullptr,
                         bopResultReg);
    if (value != nullptr && isBooleanField(field)) {
        // The arithmetic was done on a byte; the result is labelled Boolean again so that the next
        // step is a conversion from Boolean to integer.
        astSetTypeDeep(value, field->type, nullptr);
        SyntaxNode *asInt = astMakeConversion(btInteger, nullptr, value, 0, nullptr);
        if (asInt != nullptr) value = asInt;
    }
    return value;
}

// The root itself may be replaced and its old node released, so callers must store the returned
// pointer.
SyntaxNode *astLowerBitfields(SyntaxNode *tree) {
    if (tree == nullptr) return nullptr;
    // A bitfield on the left of an assignment has to be caught here, before the recursion, which
    // would turn it into a read that cannot be assigned to.
    if (tree->kind == nkAssign && isBitfieldNode(tree->l)) {
        SyntaxNode *fieldNode = tree->l;
        SymbolRecord *field = fieldNode->sym;
        SyntaxNode *container = fieldNode->l;
        fieldNode->l = nullptr;
        astReleaseNode(fieldNode);
        astState.pendingBitfields--;
        tree->l = container;
        tree->r = bitfieldStore(container, field, tree->r);
        // Read after bitfieldStore, which has just retyped the container.
        tree->dtype = container->dtype;
        tree->subtype = container->subtype;
    } else if (isBitfieldNode(tree)) {
        SymbolRecord *field = tree->sym;
        SyntaxNode *container = tree->l;
        tree->l = nullptr;
        astReleaseNode(tree);
        astState.pendingBitfields--;
        // The replacement is walked again because the container expression may hold further
        // bitfields.
        return astLowerBitfields(bitfieldLoad(container, field));
    }
    tree->l = astLowerBitfields(tree->l);
    tree->r = astLowerBitfields(tree->r);
    return tree;
}

// ---- emission ----

VirtualReg *astEmitLabel(SyntaxNode *node) {
    if (!emitting()) return nullptr;
    if (node->payload[0] != 0) irActiveTable.slotLabelNow(node->sym);
    else irActiveTable.slotLabel(node->sym);
    return nullptr;
}

VirtualReg *astEmitComment(SyntaxNode *node) {
    char *text = astPayloadPtr<char>(node, 0);
    if (emitting() && text != nullptr) irActiveTable.slotComment(text);
    // Freed even when nothing is emitted, as the node owns the text; the payload is cleared so
    // that no stale pointer stays behind.
    free(text);
    node->payload[0] = 0;
    return nullptr;
}

VirtualReg *astEmitAsm(SyntaxNode *node) {
    AsmPiece *pieces = astPayloadPtr<AsmPiece>(node, 0);
    if (emitting()) irActiveTable.slotInlineAsm(pieces);
    // The pieces are given back whether or not they were emitted, after the slot has had its use
    // of them.
    astAsmPiecesFree(pieces);
    node->payload[0] = 0;
    return nullptr;
}

VirtualReg *astEmitDebugMarker(SyntaxNode *node) {
    if (emitting() && irActiveTable.slotDebugInfo != nullptr) {
        SymbolRecord *proc = astState.astCurProc != nullptr ? astState.astCurProc->sym : nullptr;
        irActiveTable.slotDebugInfo(int32_t(node->payload[2]), proc, intptr_t(node->payload[0]),
                                    intptr_t(node->payload[1]));
    }
    return nullptr;
}

VirtualReg *astEmitNop(SyntaxNode *) {
    return nullptr;
}

VirtualReg *astEmitWholeArray(SyntaxNode *node) {
    // An array named whole produces no code and no register; its operand is dropped without being
    // emitted.
    astDiscardTree(node->l);
    node->l = nullptr;
    return nullptr;
}

VirtualReg *astEmitLink(SyntaxNode *node) {
    VirtualReg *left = emitChild(node->l);
    VirtualReg *right = emitChild(node->r);
    node->l = node->r = nullptr;
    // Both sides have been emitted by now, left first, so their effects happen in any case; the
    // payload chooses only whose register is the result.
    switch (node->payload[0]) {
    case 1: return left;
    case 2: return right;
    default: return nullptr;
    }
}

VirtualReg *astEmitLoad(SyntaxNode *node) {
    if (node->l == nullptr) return nullptr;
    VirtualReg *v = astEmitNodeToIr(node->l);
    if (emitting()) {
        if (node->payload[0] != 0) {
            // The result register takes its type from the loaded value, or from the node when the
            // operand gave no register. The function still returns the operand's register, not
            // this one.
            VirtualReg *result = irActiveTable.slotNewVregReg(v != nullptr ? v->dtype : node->dtype,
                                                              v != nullptr ? v->subtype : nullptr);
            irActiveTable.slotLoadResult(v, result);
        } else {
            irActiveTable.slotLoad(v);
        }
    }
    astReleaseNode(node->l);
    node->l = nullptr;
    return v;
}

VirtualReg *astEmitStackOp(SyntaxNode *node) {
    if (node->l == nullptr) return nullptr;
    VirtualReg *v = astEmitNodeToIr(node->l);
    if (emitting() && irActiveTable.slotStackOp != nullptr)
        irActiveTable.slotStackOp(int32_t(node->payload[0]), v, 0);
    astReleaseNode(node->l);
    node->l = nullptr;
    return v;
}

// Adds no shift or mask of its own, so bitfields must have been lowered before emission. The
// operand's register is passed on, marked with this node's vector width.
VirtualReg *astEmitField(SyntaxNode *node) {
    VirtualReg *v = emitChild(node->l);
    node->l = nullptr;
    if (emitting() && v != nullptr) v->vectorWidth = node->vectorWidth;
    return v;
}
