// ir-gas64-regs: the register allocator of the 64-bit backend. A REG vreg
// gets a general register when an operation produces it; the register is
// released when a written line reads it (gas64ScanRegUse, run by the line
// writer) or when the operation that read it ends. With nothing free, one
// of the first six registers of the order is taken round-robin and its value
// goes to an 8-byte frame slot of its own, from which the vreg is reloaded
// when it is next asked for.
//
// Values stay in their registers across labels and jumps. Each label keeps
// the places of the values held when the first jump to it was written (or
// when it was reached first); every later path into it is made to agree
// before it joins: values the label expects in a register are moved or
// reloaded there, values it expects in their slots are stored. So a spill
// on the path that falls through to a branch's target is made good on that
// path alone, and a loop's back edge meets its head as the head expects.
#include <cctype>
#include <cstring>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "arena.h"
#include "ir-gas64.h"
#include "symb-mangle.h"

int32_t gas64RegState[18];
int32_t gas64ArgRegs[8];
int32_t gas64ArgRegCount;

const int32_t gas64AllocOrder[13] = {kregR11, kregR10, kregR8,  kregR9,  kregRdx, kregRcx, kregR12,
                                     kregR13, kregR14, kregR15, kregRbx, kregRdi, kregRsi};

static const char *const regNames[4][18] = {
    {"rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp", "r8", "r9", "r10", "r11", "r12", "r13",
     "r14", "r15", "rip", "* X_Q"},
    {"eax", "ebx", "ecx", "edx", "esi", "edi", "ebp", "esp", "r8d", "r9d", "r10d", "r11d", "r12d",
     "r13d", "r14d", "r15d", "", "* X_D"},
    {"ax", "bx", "cx", "dx", "si", "di", "bp", "sp", "r8w", "r9w", "r10w", "r11w", "r12w", "r13w",
     "r14w", "r15w", "", "* X_W"},
    {"al", "bl", "cl", "dl", "sil", "dil", "bpl", "spl", "r8b", "r9b", "r10b", "r11b", "r12b", "r13b",
     "r14b", "r15b", "", "* X_B"},
};

// Internal numbers of the registers operations take for their own use.
static int32_t tempRegCounter = 9999999;
// Position in the allocation order of the last spill victim; it runs on
// across procedures and modules.
static int32_t victimPos = -1;

// The places of the held values that a label expects on entry: the values
// in registers, listed, and every other value that had a slot then. Those
// are not listed, which would cost as much as the values held in slots at
// each label: each slot remembers the stretches of the label clock during
// which its vreg had it, and a label its tick on that clock.
struct LabelState {
    std::vector<std::pair<int32_t, int32_t>> regs; // (register, vreg)
    std::vector<std::pair<int32_t, int32_t>> held; // (vreg, tick it took its slot) of regs with one
    int32_t tick = 0;
    bool defined = false;
};

// The labels whose places were taken but that are not written yet, by tick,
// counted over ranges of ticks (a Fenwick tree).
struct PendingTicks {
    std::vector<int32_t> tree; // tree[i] counts the ticks of its range, 1-based
    std::vector<uint8_t> set;  // set[t]: tick t is pending
    void add(int32_t t, int32_t d) {
        if (size_t(t) >= set.size()) grow(size_t(t) + 1);
        set[size_t(t)] = d > 0;
        for (size_t i = size_t(t); i < tree.size(); i += i & (~i + 1)) tree[i] += d;
    }
    // pending ticks after t
    int32_t countAfter(int32_t t) const {
        return tree.empty() ? 0 : prefix(tree.size() - 1) - prefix(size_t(t));
    }
    // pending ticks up to i
    int32_t prefix(size_t i) const {
        if (i >= tree.size()) i = tree.size() - 1;
        int32_t n = 0;
        for (; i > 0; i -= i & (~i + 1)) n += tree[i];
        return n;
    }
    void grow(size_t need) {
        size_t size = set.size() < 64 ? 64 : set.size();
        while (size < need) size *= 2;
        set.resize(size, 0);
        tree.assign(size, 0);
        for (size_t t = 1; t < size; t++)
            if (set[t])
                for (size_t i = t; i < size; i += i & (~i + 1)) tree[i]++;
    }
    void clear() {
        tree.clear();
        set.clear();
    }
};

// Per procedure: the slot of each spilled vreg, the released slots (reused
// in creation order) and the states of the labels met so far.
static struct {
    std::unordered_map<int32_t, Gas64SpillNode *> slotOf;
    std::priority_queue<std::pair<int32_t, Gas64SpillNode *>, std::vector<std::pair<int32_t, Gas64SpillNode *>>,
                        std::greater<>>
        freeSlots;
    std::unordered_map<SymbolRecord *, LabelState> labels;
    // the label clock: one tick per label whose places are taken
    int32_t clock;
    PendingTicks pending;
    // each vreg's stretches (first tick after it took a slot, first tick
    // after it gave the slot back, or 0 while it has it)
    std::unordered_map<int32_t, std::vector<std::pair<int32_t, int32_t>>> slotStretches;
    // reloaded while labels to come expect them in their slots
    std::vector<Gas64SpillNode *> kept;
    bool deadEnd; // the last instruction of the body never falls through
} track;

static std::string num(int64_t n) { return std::to_string(n); }

const char *gas64RegName(int32_t reg, int32_t size) {
    if (reg < 0 || reg > kregXxx) reg = kregXxx;
    switch (size) {
    case 1: return regNames[3][reg];
    case 2: return regNames[2][reg];
    case 4: return regNames[1][reg];
    default: return regNames[0][reg];
    }
}

int32_t gas64RegIndex(const char *name) {
    for (int32_t size = 0; size < 4; size++)
        for (int32_t r = 0; r < 16; r++)
            if (std::strcmp(regNames[size][r], name) == 0) return r;
    return -1;
}

static void resetTracking() {
    track.slotOf.clear();
    track.freeSlots = {};
    track.labels.clear();
    track.clock = 0;
    track.pending.clear();
    track.slotStretches.clear();
    track.kept.clear();
    track.deadEnd = false;
}

void gas64RegsModuleBegin() {
    gas64FreeAllRegs();
    static const int32_t sysv[8] = {kregRdi, kregRsi, kregRdx, kregRcx, kregR8, kregR9, kregR10, kregR11};
    static const int32_t win64[6] = {kregRcx, kregRdx, kregR8, kregR9, kregR10, kregR11};
    if (gas64.targetOs == osLinux) {
        std::memcpy(gas64ArgRegs, sysv, sizeof sysv);
        gas64ArgRegCount = 8;
    } else {
        std::memcpy(gas64ArgRegs, win64, sizeof win64);
        gas64ArgRegCount = 6;
    }
    gas64.pendingResultReg = 0;
}

void gas64RegsProcBegin() {
    gas64FreeAllRegs();
    resetTracking();
    gas64PendingReset();
    gas64.pendingResultAge = 0;
    gas64.pendingResultReg = 0;
    gas64.argRegsBlocked = 0;
    gas64.usedRegMask = 0;
    gas64.heldVreg = -2;
    gas64.heldLines = 0;
}

void gas64RegsProcEnd() {
    gas64FreeAllRegs();
    resetTracking();
    gas64PendingReset();
    arenaRewind(&gas64.spillList);
    gas64.spillCount = 0;
}

void gas64BlockArgRegs(uint8_t unblock) {
    for (int32_t i = 0; i < gas64ArgRegCount - 2; i++) {
        int32_t r = gas64ArgRegs[i];
        if (unblock == 0 && gas64RegState[r] == kregFree) gas64RegState[r] = kregBlocked;
        else if (unblock != 0 && gas64RegState[r] == kregBlocked) gas64RegState[r] = kregFree;
    }
}

// ---- spill slots ----

// The labels still to come that expect the slot's value in the slot: those
// whose places were taken since the vreg took the slot, but for the ones
// that had it in a register then.
static int32_t pinsOf(const Gas64SpillNode *node) {
    return track.pending.countAfter(node->takenAt) - node->heldPins;
}

static void unkeep(Gas64SpillNode *node) {
    node->loaded = 0;
    for (size_t i = 0; i < track.kept.size(); i++)
        if (track.kept[i] == node) {
            track.kept[i] = track.kept.back();
            track.kept.pop_back();
            break;
        }
}

// The slot a vreg keeps while it is spilled: its own one when it has one,
// else a released slot, else a new one below the frame.
Gas64SpillNode *gas64NewSpillSlot(int32_t reg) {
    int32_t vreg = gas64RegState[reg];
    auto found = track.slotOf.find(vreg);
    if (found != track.slotOf.end()) {
        if (found->second->loaded) unkeep(found->second);
        return found->second;
    }
    Gas64SpillNode *node = nullptr;
    if (!track.freeSlots.empty()) {
        node = track.freeSlots.top().second;
        track.freeSlots.pop();
    } else {
        gas64.frameSize += 8;
        if (gas64.callSpillLimit != 0 && gas64.frameSize == gas64.callSpillLimit)
            gas64Fault("Spilling overflow when proc calling");
        node = static_cast<Gas64SpillNode *>(arenaNewItem(&gas64.spillList));
        gas64.spillCount++;
        node->seq = gas64.spillCount;
        node->offset = int32_t(-gas64.frameSize);
    }
    node->vreg = vreg;
    node->takenAt = track.clock;
    node->heldPins = 0;
    node->loaded = 0;
    track.slotOf[vreg] = node;
    track.slotStretches[vreg].push_back({track.clock + 1, 0});
    return node;
}

// A reloaded value gives its slot back, unless a label still to come
// expects it there.
static void releaseSlot(Gas64SpillNode *node) {
    if (pinsOf(node) > 0) {
        if (!node->loaded) track.kept.push_back(node);
        node->loaded = 1;
        return;
    }
    if (node->loaded) unkeep(node);
    track.slotStretches[node->vreg].back().second = track.clock + 1;
    track.slotOf.erase(node->vreg);
    node->vreg = -2;
    track.freeSlots.push({node->seq, node});
}

void gas64SpillReg(int32_t reg) {
    Gas64SpillNode *node = gas64NewSpillSlot(reg);
    gas64EmitLine("mov QWORD PTR " + num(node->offset) + "[rbp], " + gas64RegName(reg, 8));
    gas64RegState[reg] = kregFree;
}

// The first free register of a list, -1 when there is none.
template <size_t N> static int32_t firstFree(const int32_t (&regs)[N]) {
    for (int32_t r : regs)
        if (gas64RegState[r] == kregFree) return r;
    return -1;
}

int32_t gas64AllocReg(int32_t vreg, int32_t forced) {
    if (gas64.argRegsBlocked) gas64BlockArgRegs(0);
    int32_t reg = firstFree(gas64AllocOrder);
    if (reg < 0) {
        if (forced != -1) {
            reg = forced;
        } else {
            // a blocked or reserved register is never the victim; while a
            // call holds all six candidates, the victim is the first
            // callee-saved register of the order
            bool found = false;
            for (int32_t tries = 0; tries < 6 && !found; tries++) {
                victimPos = victimPos + 1 >= 6 ? 0 : victimPos + 1;
                int32_t s = gas64RegState[gas64AllocOrder[victimPos]];
                found = s != kregBlocked && s != kregReserved;
            }
            reg = gas64AllocOrder[victimPos];
            for (int32_t i = 6; i < 13 && !found; i++) {
                int32_t s = gas64RegState[gas64AllocOrder[i]];
                if (s != kregBlocked && s != kregReserved) {
                    reg = gas64AllocOrder[i];
                    found = true;
                }
            }
            if (!found) {
                // every register is taken by the operations being written:
                // nothing may be given up without losing a value
                gas64Fault("no register left to spill for virtual register=" + num(vreg));
                if (gas64.argRegsBlocked) gas64BlockArgRegs(1);
                return kregXxx;
            }
        }
        gas64SpillReg(reg);
    }
    if (reg != forced) {
        gas64RegState[reg] = vreg;
        gas64.usedRegMask |= 1 << reg;
    }
    if (gas64.argRegsBlocked) gas64BlockArgRegs(1);
    return reg;
}

// The register into which a spilled vreg comes back.
static int32_t reload(Gas64SpillNode *node, int32_t reg) {
    int32_t vreg = node->vreg;
    int32_t r = reg >= 0 ? reg : gas64AllocReg(vreg, -1);
    gas64RegState[r] = vreg;
    gas64.usedRegMask |= 1 << r;
    gas64EmitLine(std::string("mov ") + gas64RegName(r, 8) + ", QWORD PTR " + num(node->offset) + "[rbp]");
    releaseSlot(node);
    return r;
}

int32_t gas64RealRegOf(int32_t vreg) {
    if (gas64HasPending(vreg)) gas64MaterializePending(vreg);
    for (int32_t r = 0; r < 16; r++)
        if (gas64RegState[r] == vreg) return r;
    auto found = track.slotOf.find(vreg);
    if (found != track.slotOf.end()) return reload(found->second, -1);
    gas64Fault("virtual register=" + num(vreg) + " no real register corresponding, using KREG_XXX");
    return kregXxx;
}

std::string gas64NewTempReg() {
    tempRegCounter++;
    return gas64RegName(gas64AllocReg(tempRegCounter, -1), 8);
}

int32_t gas64NewTempNumber() { return ++tempRegCounter; }

// Only registers that hold a value are stored: a blocked or reserved one
// holds none, and storing it would leave a slot no vreg ever claims.
void gas64SpillArgRegs() {
    for (int32_t i = 0; i < gas64ArgRegCount; i++) {
        int32_t r = gas64ArgRegs[i];
        if (gas64RegState[r] >= 0) gas64SpillReg(r);
    }
}

// Before a call: a value in a register the call clobbers moves to a free
// register the callee keeps (the procedure saves it once in its prologue),
// else to its slot.
void gas64KeepAcrossCall() {
    static const int32_t kept[] = {kregRbx, kregR12, kregR13, kregR14, kregR15};
    for (int32_t i = 0; i < gas64ArgRegCount; i++) {
        int32_t r = gas64ArgRegs[i];
        if (gas64RegState[r] < 0) continue;
        int32_t to = firstFree(kept);
        if (to < 0) {
            gas64SpillReg(r);
            continue;
        }
        gas64RegState[to] = gas64RegState[r];
        gas64RegState[r] = kregFree;
        gas64.usedRegMask |= 1 << to;
        gas64EmitLine(std::string("mov ") + gas64RegName(to, 8) + ", " + gas64RegName(r, 8), 3);
    }
}

void gas64EvacuateReg(int32_t reg, int32_t keep) {
    int32_t s = gas64RegState[reg];
    if (s < 0) return; // free, blocked or reserved: no value to move
    if (reg == keep) {
        gas64RegState[reg] = kregFree;
        return;
    }
    int32_t r = gas64AllocReg(s, reg);
    if (r == reg) return;
    gas64EmitLine(std::string("mov ") + gas64RegName(r, 8) + ", " + gas64RegName(reg, 8), 3);
}

// Replaces the first whole occurrence of a register name in text.
static bool replaceRegName(std::string &text, const char *from, const char *to) {
    size_t len = std::strlen(from);
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
        bool before = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
        size_t end = at + len;
        bool after = end >= text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_');
        if (before && after) {
            text.replace(at, len, to);
            return true;
        }
    }
    return false;
}

void gas64ResolveArgRegConflicts(std::string &text1, std::string &text2) {
    for (std::string *text : {&text1, &text2}) {
        if (text == &text2 && text2.empty()) break;
        for (int32_t i = 0; i < gas64ArgRegCount - 2; i++) {
            int32_t a = gas64ArgRegs[i];
            std::string probe = *text;
            if (!replaceRegName(probe, gas64RegName(a, 8), "")) continue;
            int32_t r = gas64AllocReg(gas64RegState[a], -1);
            gas64EmitLine(std::string("mov ") + gas64RegName(r, 8) + ", " + gas64RegName(a, 8), 3);
            gas64RegState[a] = kregBlocked;
            replaceRegName(*text, gas64RegName(a, 8), gas64RegName(r, 8));
        }
    }
}

void gas64EmitCallInsn(const std::string &name, VirtualReg *vreg, int32_t reg) {
    if (vreg != nullptr) gas64RegState[reg] = kregFree;
    gas64SpillArgRegs();
    if (gas64.targetOs == osLinux && coreOptionGet(optOutputKind) == 2 /* dynamic library */)
        gas64EmitLine("call " + name + "@PLT");
    else
        gas64EmitLine("call " + name);
    if (vreg != nullptr) gas64RegState[reg] = vreg->reg;
}

void gas64SetResultReg(VirtualReg *vreg, int32_t reg) {
    gas64.pendingResultReg = reg;
    gas64.pendingResultAge = 1;
    if (vreg != nullptr && gas64RegState[reg] < 0 && gas64RegState[reg] != kregReserved)
        gas64RegState[reg] = vreg->reg;
}

// ---- values meeting at labels ----

static bool inAnyReg(int32_t vreg) {
    for (int32_t r = 1; r < 16; r++)
        if (gas64RegState[r] == vreg) return true;
    return false;
}

static bool holdsInReg(const LabelState &state, int32_t vreg) {
    for (auto &[r, v] : state.regs)
        if (v == vreg) return true;
    return false;
}

// Whether the label expects vreg in its slot: the vreg had its slot at the
// label's tick and was in no register.
static bool expectsSlotted(const LabelState &state, int32_t vreg) {
    if (holdsInReg(state, vreg)) return false;
    auto found = track.slotStretches.find(vreg);
    if (found == track.slotStretches.end()) return false;
    for (auto at = found->second.rbegin(); at != found->second.rend(); ++at)
        if (at->first <= state.tick && (at->second == 0 || state.tick < at->second)) return true;
    return false;
}

// The places now: the values in registers, and a tick that stands for the
// values in their slots.
static LabelState snapshot() {
    LabelState state;
    state.tick = ++track.clock;
    for (int32_t r = 1; r < 16; r++) {
        int32_t v = gas64RegState[r];
        if (v < 0) continue;
        state.regs.push_back({r, v});
        auto found = track.slotOf.find(v);
        if (found == track.slotOf.end()) continue;
        found->second->heldPins++;
        state.held.push_back({v, found->second->takenAt});
    }
    track.pending.add(state.tick, 1);
    return state;
}

// The label is written: its jumps are all known but the backward ones,
// which never carry a value of an expression, so its slots go back to the
// pool once their values are used up.
static void unpin(LabelState &state) {
    track.pending.add(state.tick, -1);
    for (auto &[v, takenAt] : state.held) {
        auto found = track.slotOf.find(v);
        if (found != track.slotOf.end() && found->second->takenAt == takenAt) found->second->heldPins--;
    }
    for (size_t i = 0; i < track.kept.size();) {
        Gas64SpillNode *node = track.kept[i];
        if (node->takenAt < state.tick && !holdsInReg(state, node->vreg) && pinsOf(node) == 0 &&
            !inAnyReg(node->vreg)) {
            releaseSlot(node); // takes it out of the kept list
            continue;
        }
        i++;
    }
}

// Makes the current places agree with what the label expects: a value in
// another register than expected, in a register the label wants for
// another value, or expected in its slot, goes to its slot; then every
// value expected in a register is loaded there. Only moves are written, so
// the flags of a comparison before a branch survive.
static void conformTo(const LabelState &want) {
    auto wantedReg = [&](int32_t vreg) {
        for (auto &[r, v] : want.regs)
            if (v == vreg) return r;
        return -1;
    };
    auto wantedAt = [&](int32_t reg) {
        for (auto &[r, v] : want.regs)
            if (r == reg) return v;
        return -1;
    };
    for (int32_t r = 1; r < 16; r++) {
        int32_t v = gas64RegState[r];
        if (v < 0) continue;
        int32_t target = wantedReg(v);
        if (target == r) continue;
        // a value the label expects in its slot is stored there: on this
        // path the slot may never have been written
        if (target < 0 && wantedAt(r) < 0 && !expectsSlotted(want, v)) continue; // the label does not know it
        gas64SpillReg(r);
    }
    for (auto &[r, v] : want.regs) {
        if (gas64RegState[r] == v) continue;
        auto found = track.slotOf.find(v);
        if (found == track.slotOf.end()) continue; // used up on this path
        if (gas64RegState[r] >= 0) gas64SpillReg(r);
        reload(found->second, r);
    }
}

void gas64MarkBranchRegs(SymbolRecord *label) {
    if (label == nullptr) return;
    auto found = track.labels.find(label);
    if (found != track.labels.end()) {
        conformTo(found->second);
        return;
    }
    track.labels[label] = snapshot();
}

void gas64FlushRegs() {
    for (int32_t r = 1; r < 16; r++)
        if (gas64RegState[r] >= 0) gas64SpillReg(r);
}

void gas64ReconcileAtLabel(SymbolRecord *label) {
    auto found = track.labels.find(label);
    if (found == track.labels.end()) {
        // no jump has come here yet: values enter it in their slots, which
        // any later jump, also one through a register, can agree with; a
        // label nothing reaches yet keeps the places of the code before it,
        // so that the code after it agrees with its other paths as that did
        if (!track.deadEnd) gas64FlushRegs();
        found = track.labels.emplace(label, snapshot()).first;
    } else if (track.deadEnd) {
        // only the jumps come here: the places they expect are the current ones
        gas64FreeAllRegs();
        for (auto &[r, v] : found->second.regs) gas64RegState[r] = v;
    } else {
        conformTo(found->second);
    }
    if (!found->second.defined) unpin(found->second);
    found->second.defined = true;
    track.deadEnd = false;
    gas64EmitRaw(gas64SymName(label) + ":");
}

void gas64EndsFlow() { track.deadEnd = true; }

void gas64CodeWritten() { track.deadEnd = false; }

bool gas64FlowEnded() { return track.deadEnd; }

// ---- register-use scan ----

static bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '.' || c == '@';
}

// Whether name stands in text as a whole operand word, not inside a longer
// word: "idiv" holds no "di", "cvtsi2sd" no "si", a mangled name no "bl".
static bool hasWord(const std::string &text, const char *name) {
    size_t len = std::strlen(name);
    if (len == 0) return false;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        bool before = at == 0 || !isWordChar(text[at - 1]);
        size_t end = at + len;
        bool after = end >= text.size() || !isWordChar(text[end]);
        if (before && after) return true;
    }
    return false;
}

bool gas64TextNamesReg(const std::string &text, int32_t reg) {
    for (int32_t size : {8, 4, 2, 1})
        if (hasWord(text, gas64RegName(reg, size))) return true;
    return false;
}

static std::string trimmed(const std::string &s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

int32_t gas64ScanReleased;

static void release(int32_t r) {
    if (gas64RegState[r] >= 0) gas64ScanReleased |= 1 << r;
    gas64RegState[r] = kregFree;
}

void gas64ScanRegUse(const std::string &text) {
    gas64ScanReleased = 0;
    std::string t = trimmed(text);
    std::string p = trimmed(t.substr(0, 3));
    if (p == "inc" || p == "dec" || p == "not" || p == "neg") {
        if (t.find('[') == std::string::npos) return;
    } else if (p.empty() ||
               std::string("mov lea cmp add sub imu idiv div shl shr sar and xor or call jmp push test cvt ")
                       .find(p) == std::string::npos) {
        return;
    }
    // the first operand: between the mnemonic and the first comma
    size_t blank = t.find(' ');
    size_t comma = t.find(',');
    std::string first = blank != std::string::npos && comma != std::string::npos && comma > blank
                            ? trimmed(t.substr(blank + 1, comma - blank - 1))
                            : std::string();
    std::string operands = blank == std::string::npos ? std::string() : t.substr(blank);
    std::string rest = comma != std::string::npos ? t.substr(comma + 1) : std::string();
    for (int32_t r = 1; r < 16; r++) {
        if (gas64RegState[r] == kregReserved) continue;
        bool isFirst = false;
        for (int32_t size : {8, 4, 2, 1})
            if (first == gas64RegName(r, size)) isFirst = true;
        if (isFirst) {
            if (p == "add" || p == "sub" || p == "imu") continue;
            if (p == "cmp") {
                gas64.heldReg = r;
                gas64.heldVreg = gas64RegState[r];
                gas64.heldLines = 2;
                release(r);
                continue;
            }
            // a test reads both its operands; "xor r11, r11" and the like
            // leave nothing of what the register held
            if (t.compare(0, 5, "test ") == 0) {
                release(r);
                continue;
            }
            std::string self = trimmed(rest);
            if (self == gas64RegName(r, 8)) {
                release(r);
                return;
            }
            continue;
        }
        for (int32_t size : {8, 4, 2, 1})
            if (hasWord(operands, gas64RegName(r, size))) {
                release(r);
                break;
            }
    }
}

// ---- scratch registers ----

bool gas64InReg(const VirtualReg *v) {
    if (v == nullptr || v->kind != vrReg || v->reg < 0) return false;
    if (typeLow(v->dtype) == btStruct && typePtrDepth(v->dtype) == 0) return false;
    return gas64TypeSize(v->dtype, v->subtype) <= 8;
}

void Gas64Scratch::take(int32_t reg) {
    int32_t s = gas64RegState[reg];
    if (s == kregReserved) return;
    if (s >= 0) {
        int32_t r = gas64AllocReg(s, reg);
        if (r != reg) gas64EmitLine(std::string("mov ") + gas64RegName(r, 8) + ", " + gas64RegName(reg, 8), 3);
    }
    gas64RegState[reg] = kregReserved;
    mask |= 1 << reg;
}

void Gas64Scratch::takeCallClobbered() {
    for (int32_t i = 0; i < gas64ArgRegCount; i++) {
        int32_t r = gas64ArgRegs[i];
        if (gas64RegState[r] >= 0) gas64SpillReg(r);
        take(r);
    }
}

void Gas64Scratch::hold(int32_t reg) {
    if (reg <= 0 || reg >= 16 || gas64RegState[reg] == kregReserved) return;
    gas64RegState[reg] = kregReserved;
    gas64.usedRegMask |= 1 << reg;
    mask |= 1 << reg;
}

void Gas64Scratch::release() {
    for (int32_t r = 0; r < 16; r++)
        if ((mask & (1 << r)) && gas64RegState[r] == kregReserved) gas64RegState[r] = kregFree;
    mask = 0;
}

Gas64Scratch::~Gas64Scratch() { release(); }

void gas64FreeAllRegs() {
    for (int32_t &s : gas64RegState) s = kregFree;
    gas64RegState[kregRbp] = kregReserved;
    gas64RegState[kregRsp] = kregReserved;
    gas64RegState[kregRip] = kregReserved;
    gas64RegState[kregXxx] = kregReserved;
}
