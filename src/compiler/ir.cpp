// ir: the active backend table and its capability word, the VirtualReg arena
// and argument queue shared by the C, LLVM and 64-bit backends, and the
// services that backends call back.
#include "ir.h"

#include "arena.h"
#include "ast-areas.h"
#include "list.h"

IrBackendTable irActiveTable;
uint32_t irBackendCaps;
PoolList irArgQueue;

// The shared operand store and the REG numbering of the current procedure.
struct IrVregState {
    ItemArena arena;
    zqbool poolActive;
    int32_t nextRegNumber;
};

static IrVregState irVregs;

constexpr int32_t argQueueChunk = 32;

zqbool irSelectBackend() {
    const IrBackendTable *chosen;
    switch (coreOptionGet(optBackend)) {
    case beGcc: chosen = &cbeOpTable; break;
    case beLlvm: chosen = &llbeOpTable; break;
    case beGas64: chosen = &gas64OpTable; break;
    default: chosen = &tacOpTable; break;
    }
    irActiveTable = *chosen;
    irBackendCaps = 0;
    return irActiveTable.slotInit();
}

void irShutdown() {
    if (irActiveTable.slotEnd != nullptr) irActiveTable.slotEnd();
    irBackendCaps = 0;
}

void irVregPoolInit() {
    arenaInit(&irVregs.arena, irVregArenaSize, sizeof(VirtualReg));
    poolListInit(&irArgQueue, argQueueChunk, sizeof(QueuedArg), plfLinkFree | plfUsedList);
    irVregs.poolActive = zqTrue;
    irVregs.nextRegNumber = 0;
}

void irVregPoolEnd() {
    if (!irVregs.poolActive) return;
    poolListEnd(&irArgQueue);
    arenaEnd(&irVregs.arena);
    irVregs.poolActive = zqFalse;
}

void irResetVregNumbers() {
    irVregs.nextRegNumber = 0;
}

void irFreeAllVregs() {
    arenaRewind(&irVregs.arena);
}

VirtualReg *irNewVreg(uint32_t dtype, SymbolRecord *subtype, int32_t kind) {
    auto *v = static_cast<VirtualReg *>(arenaNewItem(&irVregs.arena));
    v->kind = kind;
    v->dtype = dtype;
    v->subtype = subtype;
    v->reg = kind == vrReg ? irVregs.nextRegNumber++ : -1;
    v->sse = 0;
    v->vectorWidth = 0;
    v->imm = 0;
    v->sym = nullptr;
    v->offset = 0;
    v->mult = 0;
    v->index = nullptr;
    v->high = nullptr;
    v->firstUse = nullptr;
    v->lastUse = nullptr;
    v->lastRecord = nullptr;
    return v;
}

VirtualReg *irNewVregReg(uint32_t dtype, SymbolRecord *subtype) {
    VirtualReg *v = irNewVreg(dtype, subtype, vrReg);
    return v;
}

VirtualReg *irNewVregImmInt(uint32_t dtype, SymbolRecord *subtype, int64_t value) {
    VirtualReg *v = irNewVreg(dtype, subtype, vrImm);
    v->imm = value;
    return v;
}

VirtualReg *irNewVregImmFloat(uint32_t dtype, SymbolRecord *subtype, double value) {
    VirtualReg *v = irNewVreg(dtype, subtype, vrImm);
    static_assert(sizeof(double) == sizeof(int64_t));
    __builtin_memcpy(&v->imm, &value, sizeof value);
    return v;
}

VirtualReg *irNewVregVar(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym, int64_t offset) {
    VirtualReg *v = irNewVreg(dtype, subtype, vrVar);
    v->sym = sym;
    v->offset = offset;
    return v;
}

VirtualReg *irNewVregIndexed(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym,
                             int64_t offset, int32_t, VirtualReg *index) {
    VirtualReg *v = irNewVreg(dtype, subtype, vrIdx);
    v->sym = sym;
    v->offset = offset;
    v->index = index;
    return v;
}

VirtualReg *irNewVregPointer(uint32_t dtype, SymbolRecord *subtype, int64_t offset,
                             VirtualReg *base) {
    VirtualReg *v = irNewVreg(dtype, subtype, vrPtr);
    v->offset = offset;
    v->index = base;
    return v;
}

VirtualReg *irNewVregOffset(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym,
                            int64_t offset) {
    VirtualReg *v = irNewVreg(dtype, subtype, vrOfs);
    v->sym = sym;
    v->offset = offset;
    return v;
}

void irQueueArg(SymbolRecord *param, VirtualReg *arg, int64_t, int32_t level, VirtualReg *) {
    auto *entry = static_cast<QueuedArg *>(poolListNewNode(&irArgQueue));
    entry->param = param;
    entry->vreg = arg;
    entry->level = level;
}

// The arguments of one call level sit at the end of the queue: calls nested
// inside an argument list queue theirs later but take them before the outer
// call is made.
void irTakeQueuedArgs(int32_t level, void (*fn)(const QueuedArg *arg, void *context),
                      void *context) {
    auto *entry = static_cast<QueuedArg *>(poolListLast(&irArgQueue));
    while (entry != nullptr && entry->level == level) {
        auto *prev = static_cast<QueuedArg *>(poolListPrev(entry));
        if (fn != nullptr) fn(entry, context);
        poolListDeleteNode(&irArgQueue, entry);
        entry = prev;
    }
}

void irForEachDataArray(void (*fn)(SymbolRecord *array)) {
    for (SymbolRecord *array = astState.astLastDataArray; array != nullptr;
         array = astDataArrayPrevious(array))
        fn(array);
}

void irEmitSymbolInitializer(SymbolRecord *sym) {
    if (sym == nullptr || sym->symClass != scVariable) return;
    SyntaxNode *tree = sym->var.initTree;
    if (tree == nullptr) return;
    sym->var.initTree = nullptr;
    astInitListEmitStatic(tree, sym);
}
