// reg: the general and the stack register class.
#include "reg.h"

#include <cstdlib>
#include <cstring>

#include "diag.h"
#include "ir-tac.h"

// ---- general class ----

static int32_t distanceOf(VirtualReg *v) {
    return irActiveTable.slotLastUseDistance(v);
}

// Moves a record from the spare pool to the head of the free list, so the register freed last is
// the first one handed out again. The pool holds regsMaxCount records and a class never has more
// registers than that, so one record per free register is enough.
static void pushFreeList(RegisterClass *rc, int32_t reg) {
    RegFreeNode *node = rc->spareNodes;
    if (node == nullptr) return;
    rc->spareNodes = node->next;
    node->reg = reg;
    node->next = rc->freeList;
    rc->freeList = node;
}

// prev is the record before node, or null when node heads the list. The node's link is read before
// it is overwritten, because the same field then chains the record into the spare pool.
static void unlinkNode(RegisterClass *rc, RegFreeNode *prev, RegFreeNode *node) {
    if (prev == nullptr)
        rc->freeList = node->next;
    else
        prev->next = node->next;
    node->next = rc->spareNodes;
    rc->spareNodes = node;
}

// REGPOPREG: takes reg off the free list.
static void popReg(RegisterClass *rc, int32_t reg) {
    RegFreeNode *prev = nullptr;
    for (RegFreeNode *node = rc->freeList; node != nullptr; prev = node, node = node->next) {
        if (node->reg == reg) {
            unlinkNode(rc, prev, node);
            return;
        }
    }
    // Getting here means the caller took reg for free while the list has no record of it, so
    // freeMask and the free list disagree; it is reported as error 21.
    diagErrorAt(21, "REGPOPREG", 0, dfTextAfterComma, nullptr);
}

// Takes the first listed register whose size mask shares a bit with size, or returns -1 when none
// fits. Only the list changes here; genAlloc clears the matching freeMask bit afterwards.
static int32_t takeFreeByMask(RegisterClass *rc, int32_t size) {
    RegFreeNode *prev = nullptr;
    for (RegFreeNode *node = rc->freeList; node != nullptr; prev = node, node = node->next) {
        if (size & rc->sizeMask[node->reg]) {
            int32_t reg = node->reg;
            unlinkNode(rc, prev, node);
            return reg;
        }
    }
    return -1;
}

// The busy register with the largest recorded distance (compared unsigned,
// a later register winning only with a strictly larger one), other than the
// excluded one and other than the operands of the record being flushed.
// When no candidate has a distance above 0, the first candidate that is no
// operand of the record is taken; only when every matching register holds
// an operand of the record does one of those go.
static int32_t pickSpill(RegisterClass *rc, int32_t excluded, int32_t size) {
    int32_t best = -1, fallback = -1, last = -1;
    uint32_t bestDistance = 0;
    for (int32_t r = 0; r < rc->count; r++) {
        if (r == excluded || (size & rc->sizeMask[r]) == 0) continue;
        // Noted before the operand test, so that a register can still be named when every match
        // holds an operand.
        last = r;
        VirtualReg *owner = rc->parent[r] != nullptr ? rc->parent[r] : rc->owner[r];
        if (tacIsCurrentOperand(owner)) continue;
        if (fallback < 0) fallback = r;
        // As unsigned, a negative distance ranks above every positive one: -1 compares as
        // 4294967295. With distances 5, 9 and 9 for registers 0 to 2, register 1 wins, since the
        // tie does not replace it.
        if (uint32_t(rc->distance[r]) > bestDistance) {
            bestDistance = uint32_t(rc->distance[r]);
            best = r;
        }
    }
    if (best >= 0) return best;
    return fallback >= 0 ? fallback : last;
}

// Tries the free list first and spills a busy register only when nothing free matches size.
// Returns -1, with the class unchanged, when no register of the class fits at all.
static int32_t genAlloc(RegisterClass *rc, VirtualReg *v, VirtualReg *parent, int32_t size) {
    int32_t reg = takeFreeByMask(rc, size);
    if (reg < 0) {
        int32_t excluded = -1;
        // When the high part of v already sits in a register, that register must not be the one
        // spilled to make room for v itself.
        if (v != nullptr && v->high != nullptr && v->high->kind == vrReg) excluded = v->high->reg;
        reg = pickSpill(rc, excluded, size);
        if (reg < 0) return -1;
        irActiveTable.slotSpillToTemp(rc->owner[reg], rc->parent[reg]);
        // The spill may have released the register through rcFree, which puts it back on the free
        // list. It has to come off again, or the next allocation would hand out the same register
        // twice.
        if (rc->freeMask & (1u << reg)) popReg(rc, reg);
    }
    rc->freeMask &= ~(1u << reg);
    rc->owner[reg] = v;
    rc->parent[reg] = parent;
    // The distance is a snapshot taken now; pickSpill later ranks registers by this stored number
    // and does not ask again.
    rc->distance[reg] = distanceOf(v);
    return reg;
}

// Returns the register v already has, or allocates one and tells the backend about it through
// slotAssignRegister. The last argument of that call only says whether a parent was given.
static int32_t genEnsure(RegisterClass *rc, VirtualReg *v, VirtualReg *parent, int32_t size) {
    if (v->reg != -1) return v->reg;
    int32_t reg = rc->rcAlloc(rc, v, parent, size);
    irActiveTable.slotAssignRegister(reg, v, parent != nullptr ? zqTrue : zqFalse);
    return reg;
}

// Claims exactly reg. A free register leaves the list first; a busy one simply changes hands
// without a spill, so the caller must have dealt with the old value.
static int32_t genAllocSpecific(RegisterClass *rc, int32_t reg, VirtualReg *v, VirtualReg *parent) {
    if (rc->freeMask & (1u << reg)) {
        popReg(rc, reg);
        rc->freeMask &= ~(1u << reg);
    }
    rc->owner[reg] = v;
    rc->parent[reg] = parent;
    rc->distance[reg] = distanceOf(v);
    return reg;
}

static void genFree(RegisterClass *rc, int32_t reg) {
    // Out-of-range numbers and registers that are already free are ignored. Freeing twice would
    // otherwise put a second record for the same register on the list.
    if (reg < 0 || reg >= rc->count || (rc->freeMask & (1u << reg))) return;
    rc->freeMask |= 1u << reg;
    rc->owner[reg] = nullptr;
    rc->parent[reg] = nullptr;
    rc->distance[reg] = 0;
    pushFreeList(rc, reg);
}

static zqbool genIsFree(RegisterClass *rc, int32_t reg) {
    return (rc->freeMask & (1u << reg)) ? zqTrue : zqFalse;
}

static void genSetOwner(RegisterClass *rc, int32_t reg, VirtualReg *v, VirtualReg *parent) {
    rc->freeMask &= ~(1u << reg);
    rc->owner[reg] = v;
    rc->parent[reg] = parent;
    // The new holder has its own last use, so the distance is measured again instead of keeping
    // the old owner's.
    rc->distance[reg] = distanceOf(v);
}

static int32_t anyCount(RegisterClass *rc) {
    return rc->count;
}

static int32_t genFirst(RegisterClass *) {
    return 0;
}

// Steps through register numbers whether busy or free; -1 ends the walk. With a count of 3 the
// sequence is 0, 1, 2, -1.
static int32_t genNext(RegisterClass *rc, int32_t reg) {
    return (reg >= 0 && reg + 1 < rc->count) ? reg + 1 : -1;
}

static VirtualReg *anyGetOwner(RegisterClass *rc, int32_t reg, VirtualReg **parent) {
    if (parent != nullptr) *parent = rc->parent[reg];
    return rc->owner[reg];
}

static int32_t genHardReg(RegisterClass *, int32_t reg) {
    return reg;
}

static void genReset(RegisterClass *rc) {
    rc->freeMask = 0xFFFFFFFFu;
    rc->freeList = nullptr;
    rc->spareNodes = nullptr;
    // The spare pool must be rebuilt before the registers are freed below, because pushFreeList
    // draws its records from it.
    for (int32_t i = 0; i < regsMaxCount; i++) {
        rc->nodes[i].next = rc->spareNodes;
        rc->spareNodes = &rc->nodes[i];
    }
    // Each push goes to the head, so the list ends up in descending order: with a count of 3 it
    // reads 2, 1, 0, and register 2 is tried first.
    for (int32_t r = 0; r < rc->count; r++) {
        rc->owner[r] = nullptr;
        rc->parent[r] = nullptr;
        rc->distance[r] = 0;
        pushFreeList(rc, r);
    }
}

static void noSpare(RegisterClass *) {}

// ---- stack class (x87) ----

static int32_t stackFind(RegisterClass *rc, VirtualReg *v) {
    for (int32_t r = 0; r < rc->count; r++)
        if (rc->stackPos[r] >= 0 && rc->owner[r] == v) return r;
    return -1;
}

// stackPos holds the depth of an entry: 0 is the top, larger is deeper, and -1 marks an unused
// entry. The result is -1 for an empty stack.
static int32_t stackTop(RegisterClass *rc) {
    for (int32_t r = 0; r < rc->count; r++)
        if (rc->stackPos[r] == 0) return r;
    return -1;
}

static void stackExchangeToTop(RegisterClass *rc, int32_t entry) {
    int32_t top = stackTop(rc);
    // The exchange is requested while stackPos still holds the old depths, so rcHardReg gives the
    // operand's depth before the swap. Afterwards an entry at depth 2 is at 0 and the former top
    // is at 2.
    irActiveTable.slotFpuExchange(entry);
    if (top >= 0) {
        rc->stackPos[top] = rc->stackPos[entry];
        rc->stackPos[entry] = 0;
    }
}

static int32_t stkAlloc(RegisterClass *rc, VirtualReg *v, VirtualReg *parent, int32_t) {
    int32_t entry = -1;
    if (rc->freeCount > 0) {
        for (int32_t r = 0; r < rc->count; r++)
            if (rc->stackPos[r] < 0) {
                entry = r;
                break;
            }
    }
    if (entry < 0) {
        // With all entries in use the top one is spilled, whatever its distance; the stack class
        // does not use pickSpill.
        entry = stackTop(rc);
        if (entry < 0) return -1;
        irActiveTable.slotSpillToTemp(rc->owner[entry], rc->parent[entry]);
        // The spill may already have freed the entry. Checking the depth first avoids a needless
        // second call, and either way freeCount has gone up before it is lowered below.
        if (rc->stackPos[entry] >= 0) rc->rcFree(rc, entry);
    }
    rc->freeCount -= 1;
    // A push moves each live entry one deeper: depths 0 and 1 become 1 and 2. The new entry is
    // still at -1 here, so it is not shifted before it gets 0.
    for (int32_t r = 0; r < rc->count; r++)
        if (rc->stackPos[r] >= 0) rc->stackPos[r] += 1;
    rc->owner[entry] = v;
    rc->parent[entry] = parent;
    rc->stackPos[entry] = 0;
    return entry;
}

// Finds v by ownership, not by v->reg, and leaves it on top in both cases. The result is an entry
// number, which stays the same while the depth changes; stkHardReg gives the depth.
static int32_t stkEnsure(RegisterClass *rc, VirtualReg *v, VirtualReg *parent, int32_t) {
    int32_t entry = stackFind(rc, v);
    if (entry >= 0) {
        if (rc->stackPos[entry] != 0) stackExchangeToTop(rc, entry);
        return entry;
    }
    entry = rc->rcAlloc(rc, v, parent, 8);
    irActiveTable.slotAssignRegister(entry, v, parent != nullptr ? zqTrue : zqFalse);
    return entry;
}

// The requested number is ignored, since a value can only be pushed on the top of the stack.
static int32_t stkAllocSpecific(RegisterClass *rc, int32_t, VirtualReg *v, VirtualReg *parent) {
    return rc->rcAlloc(rc, v, parent, 8);
}

static void stkFree(RegisterClass *rc, int32_t entry) {
    if (entry < 0 || entry >= rc->count) return;
    int32_t p = rc->stackPos[entry];
    if (p < 0) return;
    rc->stackPos[entry] = -1;
    rc->owner[entry] = nullptr;
    rc->parent[entry] = nullptr;
    // Entries below the freed one move up to close the gap: freeing depth 1 of 0, 1, 2 leaves 0
    // and 1.
    for (int32_t r = 0; r < rc->count; r++)
        if (rc->stackPos[r] > p) rc->stackPos[r] -= 1;
    rc->freeCount += 1;
}

static zqbool stkIsFree(RegisterClass *rc, int32_t entry) {
    return rc->stackPos[entry] < 0 ? zqTrue : zqFalse;
}

static void stkSetOwner(RegisterClass *rc, int32_t entry, VirtualReg *v, VirtualReg *parent) {
    rc->owner[entry] = v;
    rc->parent[entry] = parent;
}

static int32_t stkFirst(RegisterClass *rc) {
    return stackTop(rc);
}

// Gives the current top again, not a successor of reg, so a walk advances only if the caller frees
// or exchanges entries between calls. It returns -1 once the stack is empty.
static int32_t stkNext(RegisterClass *rc, int32_t reg) {
    if (reg < 0 || reg >= rc->count) return -1;
    return stackTop(rc);
}

static int32_t stkHardReg(RegisterClass *rc, int32_t entry) {
    return rc->stackPos[entry];
}

static void stkReset(RegisterClass *rc) {
    rc->freeCount = rc->count;
    for (int32_t r = 0; r < regsMaxCount; r++) {
        // Needed even on zeroed memory, where a depth of 0 would make every entry look like the
        // top.
        rc->stackPos[r] = -1;
        rc->owner[r] = nullptr;
        rc->parent[r] = nullptr;
    }
}

RegisterClass *regsNewClass(int32_t classId, int32_t count, const int32_t *sizeMasks,
                            zqbool isStack) {
    auto *rc = static_cast<RegisterClass *>(std::calloc(1, sizeof(RegisterClass)));
    rc->classId = classId;
    rc->isStack = isStack;
    // The arrays in the class have regsMaxCount elements, so a larger count is cut down. sizeMasks
    // must supply at least as many values as remain.
    rc->count = count < regsMaxCount ? count : regsMaxCount;
    for (int32_t r = 0; r < rc->count; r++) rc->sizeMask[r] = sizeMasks[r];
    if (isStack) {
        rc->rcEnsure = stkEnsure;
        rc->rcAlloc = stkAlloc;
        rc->rcAllocSpecific = stkAllocSpecific;
        rc->rcFree = stkFree;
        rc->rcIsFree = stkIsFree;
        rc->rcSetOwner = stkSetOwner;
        rc->rcFirst = stkFirst;
        rc->rcNext = stkNext;
        rc->rcHardReg = stkHardReg;
        rc->rcReset = stkReset;
    } else {
        rc->rcEnsure = genEnsure;
        rc->rcAlloc = genAlloc;
        rc->rcAllocSpecific = genAllocSpecific;
        rc->rcFree = genFree;
        rc->rcIsFree = genIsFree;
        rc->rcSetOwner = genSetOwner;
        rc->rcFirst = genFirst;
        rc->rcNext = genNext;
        rc->rcHardReg = genHardReg;
        rc->rcReset = genReset;
    }
    rc->rcCount = anyCount;
    rc->rcGetOwner = anyGetOwner;
    rc->rcSpare = noSpare;
    // Comes last because the reset uses count and is reached through the pointer just set; it
    // makes all registers free.
    rc->rcReset(rc);
    return rc;
}

// The list records are embedded in the class, so a single free releases everything.
void regsFreeClass(RegisterClass *rc) {
    std::free(rc);
}
