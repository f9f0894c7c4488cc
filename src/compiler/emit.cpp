// emit: the emit-node queue: node constructors, builders, the peephole that
// drops jumps to the next label, and the replay through the handler table.
#include "emit.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "arena.h"
#include "diag.h"
#include "emit-x86.h"
#include "ir-tac.h"
#include "symb-type.h"

// Queues a procedure's machine-level operations as nodes and later writes them out through the
// handler table. The asmqAdd builders pick a slot from the operator and the operands' data
// classes, then store private operand copies and a snapshot of the free registers. asmqReplay
// first drops jumps to the label that follows, then walks the nodes in queue order and calls the
// handler member that fits each node class. The builders, the replay and the register classes
// share the state below. asmqStart must run before the first builder, and asmqClear empties the
// queue for reuse.
AsmqState asmq;

constexpr int32_t asmqNodeChunk = 2048;
constexpr int32_t asmqOperandChunk = 6144;

// The result is used as an offset in slot arithmetic, so its numeric values matter as much as its
// names. The type is reduced first, and any sizedIndex not listed counts as a plain integer.
int32_t x86DataClassOf(uint32_t dtype) {
    switch (symtabTypeRow(tacReduceType(dtype))->sizedIndex) {
    case 0: return dcBool;
    case 7:
    case 8: return dcLong;
    case 9:
    case 10: return dcFloat;
    default: return dcInt;
    }
}

// Copies an operand into the queue's arena, together with its high half and index operand, so
// later changes to the caller's operand do not reach the node. Null gives null, which lets
// builders pass absent operands straight through.
static VirtualReg *cloneOperand(const VirtualReg *v) {
    if (v == nullptr) return nullptr;
    auto *c = static_cast<VirtualReg *>(arenaNewItem(&asmq.operands));
    std::memset(c, 0, sizeof *c);
    c->kind = v->kind;
    c->dtype = v->dtype;
    c->sym = v->sym;
    c->offset = v->offset;
    c->mult = v->mult;
    c->imm = v->imm;
    c->sse = v->sse;
    c->vectorWidth = v->vectorWidth;
    c->reg = -1;
    // The register is translated to its hard number now, through the class's own mapping, because
    // the node is written only at replay. Each hard register met is also added to usedMask; an
    // operand without a register keeps -1.
    if (v->kind == vrReg && v->reg >= 0) {
        int32_t cls = tacClassOf(v->dtype);
        RegisterClass *rc = asmq.classes[cls];
        c->reg = rc->rcHardReg(rc, v->reg);
        if (c->reg >= 0) asmq.usedMask[cls] |= 1u << c->reg;
    }
    c->high = cloneOperand(v->high);
    c->index = cloneOperand(v->index);
    return c;
}

static AsmqNode *newNode(int32_t nodeClass, int32_t slot, zqbool isCode) {
    auto *node = static_cast<AsmqNode *>(arenaNewItem(&asmq.nodes));
    std::memset(node, 0, sizeof *node);
    node->nodeClass = nodeClass;
    node->slot = slot;
    // A set bit means a free register. With no integer class installed, all of them count as free.
    node->freeMask[0] = asmq.classes[0] != nullptr ? asmq.classes[0]->freeMask : 0xFFFFFFFFu;
    if (asmq.classes[1] != nullptr) {
        RegisterClass *fc = asmq.classes[1];
        uint32_t mask = fc->freeMask;
        // In a stack class the registers move, so the mask is built from the stack positions in
        // use instead of the class's freeMask. With live values at positions 0 and 1 it becomes
        // 0xFFFFFFFC.
        if (fc->isStack) {
            mask = 0xFFFFFFFFu;
            for (int32_t r = 0; r < fc->count; r++)
                if (fc->stackPos[r] >= 0) mask &= ~(1u << fc->stackPos[r]);
        }
        node->freeMask[1] = mask;
    }
    // Labels, comments, debug markers and jump tables pass false, so codeNodes counts only what
    // can produce instructions. The line markers rely on that.
    if (isCode) asmq.codeNodes++;
    return node;
}

static AsmqNode *binaryNode(int32_t slot, VirtualReg *a, VirtualReg *b) {
    AsmqNode *node = newNode(aqnBinary, slot, zqTrue);
    node->first = cloneOperand(a);
    node->second = cloneOperand(b);
    return node;
}

static AsmqNode *unaryNode(int32_t slot, VirtualReg *a) {
    AsmqNode *node = newNode(aqnUnary, slot, zqTrue);
    node->first = cloneOperand(a);
    return node;
}

// The number travels in third beside the operand; replay hands both to the stack handler.
static AsmqNode *stackNode(int32_t slot, VirtualReg *a, int64_t n) {
    AsmqNode *node = newNode(aqnStack, slot, zqTrue);
    node->first = cloneOperand(a);
    node->third = intptr_t(n);
    return node;
}

static AsmqNode *branchNode(int32_t slot, VirtualReg *a, SymbolRecord *target, int32_t n) {
    AsmqNode *node = newNode(aqnBranch, slot, zqTrue);
    node->first = cloneOperand(a);
    node->second = target;
    node->third = n;
    return node;
}

static AsmqNode *memNode(int32_t slot, VirtualReg *a, VirtualReg *b, int64_t x, int64_t y) {
    AsmqNode *node = newNode(aqnMem, slot, zqTrue);
    node->first = cloneOperand(a);
    node->second = cloneOperand(b);
    node->third = intptr_t(x);
    node->fourth = intptr_t(y);
    return node;
}

// The last two arguments are stored crosswise, n in third and count in fourth. Replay reads fourth
// before third to restore the handler's order, so both places must change together.
static AsmqNode *debugNode(int32_t slot, SymbolRecord *s1, intptr_t s2, intptr_t count, intptr_t n) {
    AsmqNode *node = newNode(aqnDebug, slot, zqFalse);
    node->first = s1;
    node->second = reinterpret_cast<void *>(s2);
    node->third = n;
    node->fourth = count;
    return node;
}

// Returns one shared static operand that the next call overwrites. It must be passed at once to a
// builder that clones it, and two immediates cannot be held at the same time.
static VirtualReg *immOperand(int64_t n) {
    static VirtualReg imm;
    std::memset(&imm, 0, sizeof imm);
    imm.kind = vrImm;
    imm.dtype = btAny;
    imm.reg = -1;
    imm.imm = n;
    return &imm;
}

// ---- life ----

zqbool asmqStart() {
    // A repeated start leaves the queue and its arenas untouched.
    if (asmq.started) return zqTrue;
    x86OpHandlersInit();
    arenaInit(&asmq.nodes, asmqNodeChunk, sizeof(AsmqNode));
    arenaInit(&asmq.operands, asmqOperandChunk, sizeof(VirtualReg));
    asmq.started = zqTrue;
    asmq.codeNodes = 0;
    asmq.current = nullptr;
    asmq.usedMask[0] = asmq.usedMask[1] = 0;
    return x86ApiInit();
}

void asmqStop() {
    // Without a matching start there is nothing to end, so a second stop does nothing.
    if (!asmq.started) return;
    x86ApiEnd();
    asmq.classes[0] = asmq.classes[1] = nullptr;
    arenaEnd(&asmq.operands);
    arenaEnd(&asmq.nodes);
    asmq.started = zqFalse;
}

// Both arenas are rewound together because nodes point into the operand arena. Node pointers
// returned by builders before this call must not be used afterwards.
void asmqClear() {
    arenaRewind(&asmq.nodes);
    arenaRewind(&asmq.operands);
    asmq.current = nullptr;
    asmq.usedMask[0] = asmq.usedMask[1] = 0;
}

RegisterClass *asmqRegClass(int32_t index) {
    return asmq.classes[index != 0 ? 1 : 0];
}

// A jump or branch to a label that follows with nothing but comments,
// debug markers and other labels in between is dropped.
static void dropJumpToNext() {
    // Holds the last node that was neither comment, debug marker nor plain label. For "jmp L1",
    // "L2:", "L1:" the jump is still remembered when L1 is reached, so it is dropped despite the
    // label between.
    AsmqNode *remembered = nullptr;
    for (auto *node = static_cast<AsmqNode *>(arenaFirst(&asmq.nodes)); node != nullptr;
         node = static_cast<AsmqNode *>(arenaNext(node))) {
        // Only comments have text slot 0. Inline assembly has slot -1 and is not skipped, so a
        // jump over it stays.
        if ((node->nodeClass == aqnText && node->slot == 0) || node->nodeClass == aqnDebug) continue;
        if (node->nodeClass == aqnLabel && node->slot == xopLabel) {
            // Labels are compared by symbol pointer. The node is only reclassified, not removed:
            // it stays in the arena and falls into replay's default case.
            if (remembered != nullptr && remembered->nodeClass == aqnBranch &&
                (remembered->slot == xopBranch || remembered->slot == xopJmp) &&
                remembered->second == node->first)
                remembered->nodeClass = aqnDropped;
            continue;
        }
        remembered = node;
    }
}

void asmqReplay() {
    dropJumpToNext();
    for (auto *node = static_cast<AsmqNode *>(arenaFirst(&asmq.nodes)); node != nullptr;
         node = static_cast<AsmqNode *>(arenaNext(node))) {
        // Lets handlers reach the node they are working for, including its free-register snapshot;
        // it is null again once the walk ends.
        asmq.current = node;
        // Text and jump-table nodes do not keep a table index in slot. An inline-assembly node
        // holds -1 there, which would index before the table, so these two classes are mapped to
        // fixed entries.
        const X86OpHandler &h = x86OpHandlerTable[node->nodeClass == aqnText ? xopText
                                                   : node->nodeClass == aqnJumpTable ? xopJumpTable
                                                                                     : node->slot];
        // These casts are meaningful only for classes that store operands in first and second; the
        // other cases cast the fields again to what their builder put there.
        auto *a = static_cast<VirtualReg *>(node->first);
        auto *b = static_cast<VirtualReg *>(node->second);
        switch (node->nodeClass) {
        case aqnBinary:
        case aqnUnary:
            if (h.binary) h.binary(a, b);
            break;
        case aqnCompare:
            // The two compared operands come out of the integer fields, since first and second
            // already hold the result and the label.
            if (h.compare)
                h.compare(a, static_cast<SymbolRecord *>(node->second),
                          reinterpret_cast<VirtualReg *>(node->third),
                          reinterpret_cast<VirtualReg *>(node->fourth));
            break;
        case aqnStack:
            if (h.stack) h.stack(a, node->third);
            break;
        case aqnBranch:
            if (h.branch) h.branch(a, static_cast<SymbolRecord *>(node->second), int32_t(node->third));
            break;
        case aqnText: {
            char *text = static_cast<char *>(node->first);
            std::string line = text != nullptr ? text : "";
            if (node->slot == -1) x86PutAsmText(line);
            else x86PutRaw(line + "\r\n");
            // The node owns its copy of the text, and writing it consumes it. A queue is therefore
            // meant to be replayed once.
            std::free(text);
            node->first = nullptr;
            break;
        }
        case aqnJumpTable: {
            auto *values = static_cast<int64_t *>(node->first);
            auto *labels = static_cast<SymbolRecord **>(node->second);
            x86PutLabel(x86SymName(node->table));
            int32_t count = int32_t(node->third);
            auto *def = reinterpret_cast<SymbolRecord *>(node->fourth);
            // The values must be ascending, distinct and not negative, as the last one is taken as
            // the largest. A count of zero gives -1, and no entries are written.
            int64_t largest = count > 0 ? values[count - 1] : -1;
            int32_t next = 0;
            // Writes one address for each index from 0 up, filling gaps with the default label.
            // Values 0 and 2 with labels A and C and default D give A, D, C.
            for (int64_t j = 0; j <= largest; j++) {
                SymbolRecord *target = def;
                if (next < count && values[next] == j) target = labels[next++];
                x86PutRaw(std::string(x86ApiDataDirective(btUinteger)) + " " + x86SymName(target) + "\r\n");
            }
            std::free(values);
            std::free(labels);
            node->first = node->second = nullptr;
            break;
        }
        case aqnLabel:
            if (h.label) h.label(static_cast<SymbolRecord *>(node->first));
            break;
        case aqnMem:
            if (h.mem)
                h.mem(a, b, node->third, node->fourth);
            break;
        case aqnDebug:
            if (h.debug)
                h.debug(static_cast<SymbolRecord *>(node->first),
                        reinterpret_cast<intptr_t>(node->second), node->fourth, node->third);
            break;
        default: break;
        }
    }
    asmq.current = nullptr;
}

// ---- builders ----

AsmqNode *asmqAddLoad(VirtualReg *dst, VirtualReg *src) {
    // Load slots form a 4 by 4 grid with the destination class as the row. A float destination
    // with an integer source gives 1 + 4 * 1 + 0 = 5.
    return binaryNode(xopLoadII + 4 * x86DataClassOf(dst->dtype) + x86DataClassOf(src->dtype), dst, src);
}

AsmqNode *asmqAddStore(VirtualReg *dst, VirtualReg *src) {
    // The same grid as for loads, starting at 17: a float destination with a long source gives 17
    // + 4 + 2 = 23.
    return binaryNode(xopStoreII + 4 * x86DataClassOf(dst->dtype) + x86DataClassOf(src->dtype), dst, src);
}

// The member of an I/F/L family (a boolean takes the I member).
static int32_t ifl(int32_t base, uint32_t dtype) {
    int32_t c = x86DataClassOf(dtype);
    // Without the boolean case the offset 3 would land in the next family: xopMovI + 3 is 36,
    // which is xopAddI.
    return base + (c == dcBool ? 0 : c);
}

// The member of an I/L family.
static int32_t il(int32_t base, uint32_t dtype) {
    // There is no float member here, so a float type would select the integer slot.
    return base + (x86DataClassOf(dtype) == dcLong ? 1 : 0);
}

AsmqNode *asmqAddMove(VirtualReg *dst, VirtualReg *src) {
    return binaryNode(ifl(xopMovI, dst->dtype), dst, src);
}

// The slot follows the left operand's type alone, so the caller must have brought both operands to
// a common type. An unknown operator returns null and queues nothing.
AsmqNode *asmqAddBinOp(int32_t op, VirtualReg *a, VirtualReg *b) {
    int32_t slot;
    switch (op) {
    case opAdd: slot = ifl(xopAddI, a->dtype); break;
    case opSub: slot = ifl(xopSubI, a->dtype); break;
    case opMul: slot = ifl(xopMulI, a->dtype); break;
    // The two divisions are told apart by operator, not by operand type: this one takes the float
    // slot, and integer division and modulo take integer slots.
    case opDiv: slot = xopDivF; break;
    case opIntDiv: slot = xopDivI; break;
    case opMod: slot = xopModI; break;
    case opAnd: slot = il(xopAndI, a->dtype); break;
    case opOr: slot = il(xopOrI, a->dtype); break;
    case opXor: slot = il(xopXorI, a->dtype); break;
    case opEqv: slot = il(xopEqvI, a->dtype); break;
    case opImp: slot = il(xopImpI, a->dtype); break;
    case opShl: slot = il(xopShlI, a->dtype); break;
    case opShr: slot = il(xopShrI, a->dtype); break;
    case opPow: slot = xopPow; break;
    case opAtan2: slot = xopAtan2; break;
    default: return nullptr;
    }
    return binaryNode(slot, a, b);
}

// A null result is accepted, leaving the label as the outcome; a given result must be an
// integer-class register. The slot comes from the type of a, so equality on floats gives 75 + 1 =
// 76.
AsmqNode *asmqAddCompare(int32_t op, VirtualReg *result, SymbolRecord *label, VirtualReg *a,
                         VirtualReg *b) {
    int32_t base;
    switch (op) {
    case opEq: base = xopCmpEqI; break;
    case opGt: base = xopCmpGtI; break;
    case opLt: base = xopCmpLtI; break;
    case opNe: base = xopCmpNeI; break;
    case opGe: base = xopCmpGeI; break;
    case opLe: base = xopCmpLeI; break;
    default: return nullptr;
    }
    // A truth value is made in an integer register; any other result would
    // reach the assembler as an integer instruction on a float register.
    if (result != nullptr && (result->kind != vrReg || tacClassOf(result->dtype) != 0)) {
        diagErrorAt(21, "compare result", 0, dfTextAfterComma, nullptr);
        return nullptr;
    }
    AsmqNode *node = newNode(aqnCompare, ifl(base, a->dtype), zqTrue);
    node->first = cloneOperand(result);
    node->second = label;
    node->third = reinterpret_cast<intptr_t>(cloneOperand(a));
    node->fourth = reinterpret_cast<intptr_t>(cloneOperand(b));
    return node;
}

AsmqNode *asmqAddUnOp(int32_t op, VirtualReg *a) {
    int32_t slot;
    switch (op) {
    case opNot: slot = il(xopNotI, a->dtype); break;
    case opNeg: slot = ifl(xopNegI, a->dtype); break;
    case opAbs: slot = ifl(xopAbsI, a->dtype); break;
    case opSgn: slot = ifl(xopSgnI, a->dtype); break;
    case opHAdd:
        // The horizontal add has only a float form, so other types are refused here before a node
        // is made.
        if (x86DataClassOf(a->dtype) != dcFloat) return nullptr;
        slot = xopHadd;
        break;
    case opFix: slot = xopFix; break;
    case opFrac: slot = xopFrac; break;
    case opConvFd2Fs: slot = xopConvD2S; break;
    case opSwzRep: slot = xopSwzRep; break;
    case opSin: slot = xopSin; break;
    case opAsin: slot = xopAsin; break;
    case opCos: slot = xopCos; break;
    case opAcos: slot = xopAcos; break;
    case opTan: slot = xopTan; break;
    case opAtan: slot = xopAtan; break;
    case opSqrt: slot = xopSqrt; break;
    case opRSqrt: slot = xopRsqrt; break;
    case opRcp: slot = xopRcp; break;
    case opLog: slot = xopLog; break;
    case opExp: slot = xopExp; break;
    case opFloor: slot = xopFloor; break;
    default: return nullptr;
    }
    return unaryNode(slot, a);
}

AsmqNode *asmqAddFxch(VirtualReg *a) { return unaryNode(xopFxch, a); }
AsmqNode *asmqAddAddrOf(VirtualReg *a, VirtualReg *b) { return binaryNode(xopAddrOf, a, b); }
AsmqNode *asmqAddDeref(VirtualReg *a, VirtualReg *b) { return binaryNode(xopDeref, a, b); }
AsmqNode *asmqAddRet(int32_t n) { return unaryNode(xopRet, immOperand(n)); }
// The adjustment is carried as the immediate operand, and the handler's number argument stays 0.
AsmqNode *asmqAddStackAdjust(int32_t n) { return stackNode(xopStackAdjust, immOperand(n), 0); }
AsmqNode *asmqAddPush(VirtualReg *a) { return stackNode(ifl(xopPushI, a->dtype), a, 0); }
AsmqNode *asmqAddPop(VirtualReg *a) { return stackNode(ifl(xopPopI, a->dtype), a, 0); }
AsmqNode *asmqAddPushUdt(VirtualReg *a, int32_t bytes) { return stackNode(xopPushUdt, a, bytes); }
AsmqNode *asmqAddPopFpu() { return stackNode(xopPopFpu, nullptr, 0); }
// The callee travels as the branch target and the byte count as the number; an indirect call puts
// its address operand in first and leaves the target null.
AsmqNode *asmqAddCall(SymbolRecord *proc, int32_t bytesToPop) {
    return branchNode(xopCall, nullptr, proc, bytesToPop);
}
AsmqNode *asmqAddCallIndirect(VirtualReg *a, int32_t bytesToPop) {
    return branchNode(xopCallIndirect, a, nullptr, bytesToPop);
}
AsmqNode *asmqAddBranch(int32_t irOp, SymbolRecord *label) {
    // The IR operator is passed as the number, which is how the branch handler learns the
    // condition.
    return branchNode(xopBranch, nullptr, label, irOp);
}
AsmqNode *asmqAddJmp(SymbolRecord *label) { return branchNode(xopJmp, nullptr, label, 0); }
AsmqNode *asmqAddJmpIndirect(VirtualReg *a) { return branchNode(xopJmpIndirect, a, nullptr, 0); }

AsmqNode *asmqAddLabel(SymbolRecord *label) {
    AsmqNode *node = newNode(aqnLabel, xopLabel, zqFalse);
    node->first = label;
    return node;
}

AsmqNode *asmqAddPublicLabel(SymbolRecord *label) {
    // The peephole looks only for xopLabel, so a jump directly before a public label is kept.
    AsmqNode *node = newNode(aqnLabel, xopPublicLabel, zqFalse);
    node->first = label;
    return node;
}

static AsmqNode *textNode(const std::string &text, zqbool isAsm) {
    AsmqNode *node = newNode(aqnText, isAsm ? -1 : 0, isAsm);
    // The heap copy is released by replay with free, so it has to come from the malloc family.
    node->first = strdup(text.c_str());
    return node;
}

AsmqNode *asmqAddComment(const char *text) { return textNode(std::string("##") + text, zqFalse); }

AsmqNode *asmqAddAsmText(const char *text) {
    AsmqNode *node = textNode(text, zqTrue);
    // The text is not searched for register names, so every register of both classes is marked as
    // used.
    asmq.usedMask[0] = asmq.usedMask[1] = 0xFFFFFFFFu;
    return node;
}

AsmqNode *asmqAddJumpTable(SymbolRecord *table, const int64_t *values, SymbolRecord *const *labels,
                           int32_t count, SymbolRecord *defaultLabel, int64_t bias, int64_t span) {
    AsmqNode *node = newNode(aqnJumpTable, 0, zqFalse);
    node->table = table;
    // At least one element is allocated, so an empty table still gets real blocks that replay can
    // free.
    size_t n = count > 0 ? size_t(count) : 1;
    auto *v = static_cast<int64_t *>(std::calloc(n, sizeof(int64_t)));
    auto *l = static_cast<SymbolRecord **>(std::calloc(n, sizeof(SymbolRecord *)));
    for (int32_t i = 0; i < count; i++) {
        // Both arrays are copied, so the caller may release its own after the call; the label
        // symbols themselves are still shared and must live until replay.
        v[i] = values[i];
        l[i] = labels[i];
    }
    node->first = v;
    node->second = l;
    node->third = count;
    node->fourth = reinterpret_cast<intptr_t>(defaultLabel);
    node->jumpBias = bias;
    node->jumpSpan = span;
    return node;
}

AsmqNode *asmqAddMemMove(VirtualReg *dst, VirtualReg *src, int32_t bytes) {
    return memNode(xopMemMove, dst, src, bytes, 0);
}
AsmqNode *asmqAddMemSwap(VirtualReg *dst, VirtualReg *src, int32_t bytes) {
    return memNode(xopMemSwap, dst, src, bytes, 0);
}
AsmqNode *asmqAddMemClear(VirtualReg *dst, VirtualReg *count) {
    // The length is an operand here, not a fixed byte count, so the numeric arguments stay 0.
    return memNode(xopMemClear, dst, count, 0, 0);
}
AsmqNode *asmqAddStackClear(int32_t bytes, int32_t baseOffset) {
    return memNode(xopStackClear, nullptr, nullptr, bytes, baseOffset);
}
AsmqNode *asmqAddLineBegin(SymbolRecord *proc, intptr_t line, intptr_t fileKey) {
    // Begin and end markers both record the running code count. A begin at 10 and an end at 14
    // mean four code nodes were queued between them.
    return debugNode(xopLineBegin, proc, line, asmq.codeNodes, fileKey);
}
AsmqNode *asmqAddLineEnd(SymbolRecord *proc, intptr_t x) {
    return debugNode(xopLineEnd, proc, x, asmq.codeNodes, 0);
}
AsmqNode *asmqAddScopeBegin(SymbolRecord *scope) { return debugNode(xopScopeBegin, scope, 0, 0, 0); }
AsmqNode *asmqAddScopeEnd(SymbolRecord *scope) { return debugNode(xopScopeEnd, scope, 0, 0, 0); }
