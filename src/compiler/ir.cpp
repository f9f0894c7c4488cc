// ir: the active backend table and its capability word, the VirtualReg arena
// and argument queue shared by the C, LLVM and 64-bit backends, and the
// services that backends call back, among them the names the assembler
// reserves.
#include "ir.h"

#include <cctype>
#include <cstring>
#include <string>

#include "arena.h"
#include "ast-areas.h"
#include "list.h"

// Picks one backend's operation table and keeps the operand store that queueing backends build on.
// irSelectBackend copies a table into irActiveTable and runs its slotInit; irShutdown runs the
// matching slotEnd. Between irVregPoolInit and irVregPoolEnd, the irNewVreg functions take
// operands from one arena, irQueueArg appends pointers to them, and irTakeQueuedArgs removes them
// again from the end of the queue. The remaining functions keep no state here: they pass on data
// arrays and initialisers, and decide which symbol names need an alias in assembler text.
IrBackendTable irActiveTable;
uint32_t irBackendCaps;
PoolList irArgQueue;

// The shared operand store and the REG numbering of the current procedure.
struct IrVregState {
    ItemArena arena;
    zqbool poolActive;
    // Next number for a vrReg operand; restarted separately from the arena, so rewinding one
    // leaves the other as it was.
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
    // Any option value not listed above falls back to the default backend's table.
    default: chosen = &tacOpTable; break;
    }
    irActiveTable = *chosen;
    // Cleared before slotInit runs, so bits left by an earlier backend are gone and any that
    // slotInit sets survive.
    irBackendCaps = 0;
    return irActiveTable.slotInit();
}

void irShutdown() {
    // slotEnd is optional; the global table also starts zeroed, so a call before any backend was
    // selected skips it.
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
    // Makes a second call, or one without a prior irVregPoolInit, do nothing.
    if (!irVregs.poolActive) return;
    poolListEnd(&irArgQueue);
    arenaEnd(&irVregs.arena);
    irVregs.poolActive = zqFalse;
}

void irResetVregNumbers() {
    irVregs.nextRegNumber = 0;
}

// Every VirtualReg pointer handed out so far becomes stale, including those still held in
// irArgQueue, so the queued arguments must have been taken first.
void irFreeAllVregs() {
    arenaRewind(&irVregs.arena);
}

// Every field is written here, because an item reused after a rewind may still hold an old
// operand's values.
VirtualReg *irNewVreg(uint32_t dtype, SymbolRecord *subtype, int32_t kind) {
    auto *v = static_cast<VirtualReg *>(arenaNewItem(&irVregs.arena));
    v->kind = kind;
    v->dtype = dtype;
    v->subtype = subtype;
    // Only register operands use up a number: creating a register, an immediate and another
    // register gives 0, -1 and 1.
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
    // Stores the bit pattern, not a converted integer: 1.0 becomes 0x3FF0000000000000, where a
    // cast would store 1. The pattern is that of a double whatever dtype says, so readers must
    // copy it back as a double.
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
    // The base register shares the index field with vrIdx operands; kind tells which role it has.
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

// Keeps only the pointer to arg, so the operand must outlive the queue entry. Entries have to
// arrive in call order, since taking them relies on the levels' positions.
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
    // With levels 1, 1, 2 queued, taking level 2 removes the last entry, and taking level 1 then
    // removes the other two, newest first. The walk stops at the first entry of another level, so
    // a level with nothing at the end yields no calls.
    auto *entry = static_cast<QueuedArg *>(poolListLast(&irArgQueue));
    while (entry != nullptr && entry->level == level) {
        // Fetched before the entry is deleted, as its links can't be relied on afterwards. For the
        // same reason fn must not keep the entry pointer.
        auto *prev = static_cast<QueuedArg *>(poolListPrev(entry));
        if (fn != nullptr) fn(entry, context);
        poolListDeleteNode(&irArgQueue, entry);
        entry = prev;
    }
}

void irForEachDataArray(void (*fn)(SymbolRecord *array)) {
    astDataForEachArray(fn);
}

void irEmitSymbolInitializer(SymbolRecord *sym) {
    if (sym == nullptr || sym->symClass != scVariable) return;
    SyntaxNode *tree = sym->var.initTree;
    if (tree == nullptr) return;
    // Detached before emission, so a repeated or nested call for the same symbol finds no tree and
    // emits nothing.
    sym->var.initTree = nullptr;
    astInitListEmitStatic(tree, sym);
}

// ---- names the assembler reserves ----

static const char *const asmReservedWords[] = {
    "AL", "AH", "AX", "EAX", "RAX", "BL", "BH", "BX", "EBX", "RBX", "CL", "CH", "CX", "ECX",
    "RCX", "DL", "DH", "DX", "EDX", "RDX", "SI", "ESI", "RSI", "SIL", "DI", "EDI", "RDI", "DIL",
    "BP", "EBP", "RBP", "BPL", "SP", "ESP", "RSP", "SPL", "IP", "EIP", "RIP", "CS", "DS", "ES",
    "FS", "GS", "SS", "ST", "FLAGS", "EFLAGS", "RFLAGS", "BYTE", "WORD", "DWORD", "FWORD",
    "QWORD", "TBYTE", "OWORD", "XMMWORD", "YMMWORD", "ZMMWORD", "PTR", "SHORT", "NEAR", "FAR",
    "FLAT", "OFFSET", "EQ", "NE", "LT", "LE", "GT", "GE", "AND", "OR", "XOR", "NOT", "MOD",
    "SHL", "SHR",
};

// Numbered register families: the prefix and one or two digits.
static const char *const asmRegisterFamilies[] = {"MM", "XMM", "YMM", "ZMM", "CR", "DR", "TR", "K",
                                                  "BND", "R"};

int32_t irTargetSigfpe() {
    return coreOptionGet(optTargetOs) == osDos ? 289 : 8;
}

bool irAsmNameIsReserved(const char *name) {
    if (name == nullptr) return false;
    std::string upper;
    for (const char *c = name; *c != '\0'; c++)
        upper += char(std::toupper(static_cast<unsigned char>(*c)));
    for (const char *word : asmReservedWords)
        if (upper == word) return true;
    for (const char *family : asmRegisterFamilies) {
        size_t n = std::strlen(family);
        // A bare prefix such as "K" or "R" is no register; at least one character must follow.
        if (upper.size() <= n || upper.compare(0, n, family) != 0) continue;
        size_t i = n;
        while (i < upper.size() && std::isdigit(static_cast<unsigned char>(upper[i]))) i++;
        // One or two digits count, without a range check: "xmm31" and "r99" are reserved, "r100"
        // is not.
        if (i == n || i - n > 2) continue;
        // r8 .. r15 also come as r8d, r8w and r8b
        std::string rest = upper.substr(i);
        // The size suffix applies to the R family alone: "r15d" leaves "D" and is reserved, while
        // "k1d" stays free.
        bool sized = family[0] == 'R' && n == 1 && (rest == "D" || rest == "W" || rest == "B");
        if (rest.empty() || sized)
            return true;
    }
    return false;
}

// For foo, a visible definition yields ".globl foo" and ".set foo, foo$sym"; a symbol from
// elsewhere yields ".globl foo" and ".weakref foo$sym, foo". Lines are appended, so what the
// vector already holds stays.
void irAsmAliasLines(const SymbolRecord *sym, const std::string &real,
                     std::vector<std::string> &lines) {
    std::string alias = real + irAsmAliasSuffix;
    bool defined = sym->symClass == scProc ? (sym->status & (ssClosedOk | ssEmitted)) != 0
                                           : (sym->attrs & saExtern) == 0;
    // The defaults are opposite: a procedure is visible unless marked private, a variable only if
    // marked public or common.
    bool exported = sym->symClass == scProc ? (sym->attrs & saPrivate) == 0
                                            : (sym->attrs & (saPublic | saCommon)) != 0;
    if (defined && !exported) return;
    lines.push_back(".globl " + real);
    // A weak reference through the alias; the .globl above keeps the
    // reference to the real name itself strong.
    lines.push_back(defined ? ".set " + real + ", " + alias : ".weakref " + alias + ", " + real);
}
