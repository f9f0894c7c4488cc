// ir-tac: the IrBackendTable of the default backend: records, coalescing,
// the flush and its dispatchers for operators, calls, the stack and control
// flow, and the allocator's four callbacks.
#include "ir-tac.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arena.h"
#include "diag.h"
#include "emit-x86.h"
#include "emit.h"
#include "hlp-str.h"
#include "ir.h"
#include "symb-const.h"
#include "symb-proc.h"
#include "symb-mangle.h"
#include "symb-type.h"
#include "symb-var.h"

// The layer's module-global state.
struct TacState {
    // Vregs and records live only until the end of a flush, which rewinds both arenas. A
    // VirtualReg pointer obtained before a flush must not be used after it.
    ItemArena records;
    ItemArena vregs;
    // Records appended since the last flush. It is also the seq the next record gets, so seq
    // equals the record's position in the batch.
    int32_t count;
    // The record being dispatched, null outside a flush. Last-use distances are measured from it,
    // so a vreg can only count as live while this is set.
    ThreeAddrRecord *current;
    // Indexed by tacClassOf: 0 for integers and pointers, 1 for floats. Both halves of a 64-bit
    // pair belong to class 0.
    RegisterClass *classes[2];
    zqbool active;
    uint32_t paramRegs; // integer registers held for register parameters until the call
    // Registers of its own the record being flushed holds besides its
    // operands (the widened operands of byte and word arithmetic): no
    // register it asks for next may take them.
    VirtualReg *held[2];
};

static TacState tac;

constexpr int32_t tacRecordChunk = 2048;
constexpr int32_t tacVregChunk = 6144;
constexpr int32_t tacNoUse = INT32_MAX;

// ---- types and classes ----

uint32_t tacReduceType(uint32_t dtype) {
    // The pointer test comes before the base type is looked at, so a pointer to a double reduces
    // to btPointer and not to a float type.
    if (dtype & typeNone) return btAny;
    if (typePtrDepth(dtype) > 0) return btPointer;
    return uint32_t(typeBase(dtype));
}

int32_t tacClassOf(uint32_t dtype) {
    const TypeTableRow *row = symtabTypeRow(tacReduceType(dtype));
    return row->typeClass == typeClassFloat ? 1 : 0;
}

// Sizes that no register access has are reported as 4: a type of 12 bytes gives 4, one of 8 gives
// 8. Callers can therefore pass the result straight to the allocator as a register size.
int32_t tacSizeOf(uint32_t dtype) {
    int32_t size = symtabTypeRow(tacReduceType(dtype))->size;
    return (size == 1 || size == 2 || size == 4 || size == 8) ? size : 4;
}

// Decides which vregs get a high half in newVregPair. Doubles are 8 bytes wide too but stay
// single, since they fit one float register.
zqbool tacIs64(uint32_t dtype) {
    uint32_t t = tacReduceType(dtype);
    return (t == btLongint || t == btUlongint) ? zqTrue : zqFalse;
}

RegisterClass *tacRegClass(int32_t classId) {
    return tac.classes[classId != 0 ? 1 : 0];
}

static RegisterClass *classOf(const VirtualReg *v) {
    return tac.classes[tacClassOf(v->dtype)];
}

static int32_t sizedIndex(uint32_t dtype) {
    return symtabTypeRow(tacReduceType(dtype))->sizedIndex;
}

static zqbool sseMode() {
    return coreOptionGet(optFpu) == 1 ? zqTrue : zqFalse;
}

// True for an operand of the current record, for its index or high half, and for a parent named by
// one of those nodes. The held registers are tested apart because they belong to vregs that no use
// node mentions.
zqbool tacIsCurrentOperand(VirtualReg *v) {
    if (v == nullptr || tac.current == nullptr) return zqFalse;
    if (v == tac.held[0] || v == tac.held[1]) return zqTrue;
    for (const VregUseNode &use : tac.current->uses)
        if (use.vreg == v || (use.parent != nullptr && use.parent == v)) return zqTrue;
    return zqFalse;
}

// ---- vregs ----

static VirtualReg *newVreg(uint32_t dtype, SymbolRecord *subtype, int32_t kind) {
    // Items are cleared by hand because arena storage is handed out again after each flush rewinds
    // it; a stale firstUse or index would link the new vreg to a finished batch.
    auto *v = static_cast<VirtualReg *>(arenaNewItem(&tac.vregs));
    std::memset(v, 0, sizeof *v);
    v->kind = kind;
    v->dtype = tacReduceType(dtype);
    v->subtype = subtype;
    // -1 means no register, since 0 is a valid register number. A cleared vreg without this line
    // would appear to own register 0.
    v->reg = -1;
    v->sse = sseMode() ? 1 : 0;
    return v;
}

static VirtualReg *newVregPair(uint32_t dtype, SymbolRecord *subtype, int32_t kind) {
    VirtualReg *v = newVreg(dtype, subtype, kind);
    // A 64-bit integer is two vregs: v keeps the 64-bit type and stands for the low half, while
    // high is a 32-bit integer of the same kind. Code that moves, frees or spills v has to treat
    // both.
    if (tacIs64(v->dtype)) v->high = newVreg(btInteger, nullptr, kind);
    return v;
}

static VirtualReg *tacNewVregReg(uint32_t dtype, SymbolRecord *subtype) {
    return newVregPair(dtype, subtype, vrReg);
}

static VirtualReg *tacNewVregImmInt(uint32_t dtype, SymbolRecord *subtype, int64_t value) {
    VirtualReg *v = newVregPair(dtype, subtype, vrImm);
    if (v->high != nullptr) {
        // Each half is kept zero-extended: for the value -2 the low half holds 4294967294 and the
        // high half 4294967295.
        v->imm = int64_t(uint64_t(value) & 0xFFFFFFFFu);
        v->high->imm = int64_t(uint64_t(value) >> 32);
    } else {
        v->imm = value;
    }
    return v;
}

static VirtualReg *tacNewVregImmFloat(uint32_t dtype, SymbolRecord *subtype, double value) {
    // A float constant is not an immediate but a variable operand naming a literal symbol, so it
    // is loaded from memory. The vreg is requested through irActiveTable, so a table that has
    // replaced this one also creates this vreg.
    SymbolRecord *sym = symtabNumericLiteralFromValue(value, tacReduceType(dtype));
    return irActiveTable.slotNewVregVar(dtype, subtype, sym, sym != nullptr ? sym->offset : 0);
}

static VirtualReg *tacNewVregVar(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym,
                                 int64_t offset) {
    VirtualReg *v = newVregPair(dtype, subtype, vrVar);
    v->sym = sym;
    v->offset = offset;
    // The high half lies four bytes above the low one, in little-endian order. Only its offset is
    // set; the symbol stays on the parent.
    if (v->high != nullptr) v->high->offset = offset + 4;
    return v;
}

static VirtualReg *tacNewVregIndexed(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym,
                                     int64_t offset, int32_t mult, VirtualReg *index) {
    VirtualReg *v = newVregPair(dtype, subtype, vrIdx);
    v->sym = sym;
    v->offset = offset;
    v->mult = mult;
    v->index = index;
    if (v->high != nullptr) v->high->offset = offset + 4;
    return v;
}

static VirtualReg *tacNewVregPointer(uint32_t dtype, SymbolRecord *subtype, int64_t offset,
                                     VirtualReg *base) {
    VirtualReg *v = newVregPair(dtype, subtype, vrPtr);
    v->offset = offset;
    // The base is kept in the index field with a scale of 1, so ensureAddressReg and the release
    // code handle pointer and indexed operands alike.
    v->mult = 1;
    v->index = base;
    if (v->high != nullptr) v->high->offset = offset + 4;
    return v;
}

static VirtualReg *tacNewVregOffset(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym,
                                    int64_t offset) {
    // An offset operand is built without a high half, whatever dtype says.
    VirtualReg *v = newVreg(dtype, subtype, vrOfs);
    v->sym = sym;
    v->offset = offset;
    return v;
}

// Only the type fields change. The high half, the register and the use list stay as they were
// created.
static void tacSetVregType(VirtualReg *v, uint32_t dtype, SymbolRecord *subtype) {
    if (v == nullptr) return;
    v->dtype = tacReduceType(dtype);
    v->subtype = subtype;
}

// ---- records ----

static void addUse(ThreeAddrRecord *rec, int32_t at, VirtualReg *v, VirtualReg *parent) {
    // The node lives inside the record and is linked at the tail of v's use list, so the list runs
    // in append order. lastRecord moves along with it, and liveness is decided from that field
    // alone.
    VregUseNode *node = &rec->uses[at];
    node->vreg = v;
    node->parent = parent;
    node->next = nullptr;
    if (v == nullptr) return;
    if (v->lastUse != nullptr)
        v->lastUse->next = node;
    else
        v->firstUse = node;
    v->lastUse = node;
    v->lastRecord = rec;
}

// Queues an operation without emitting anything. All emission waits for tacFlush, because only
// then is the last use of each vreg in the batch known.
static ThreeAddrRecord *tacAppend(int32_t op, VirtualReg *left, VirtualReg *right,
                                  VirtualReg *result, intptr_t ex1, intptr_t ex2, intptr_t ex3) {
    auto *rec = static_cast<ThreeAddrRecord *>(arenaNewItem(&tac.records));
    std::memset(rec, 0, sizeof *rec);
    rec->seq = tac.count;
    rec->op = op;
    VirtualReg *operands[3] = {left, right, result};
    int32_t bases[3] = {tuLeft, tuRight, tuResult};
    for (int32_t i = 0; i < 3; i++) {
        VirtualReg *v = operands[i];
        addUse(rec, bases[i], v, nullptr);
        if (v == nullptr) continue;
        // The index and the high half get nodes of their own with v as parent. This keeps the
        // index's last use up to date and lets mergeVreg patch the parent when a vreg is renamed.
        // Only one level is recorded: an index of the index gets no node.
        if (v->index != nullptr) addUse(rec, bases[i] + 1, v->index, v);
        if (v->high != nullptr) addUse(rec, bases[i] + 2, v->high, v);
    }
    rec->ex1 = ex1;
    rec->ex2 = ex2;
    rec->ex3 = ex3;
    tac.count++;
    return rec;
}

// ---- the allocator's callbacks ----

static int32_t tacLastUseDistance(VirtualReg *v) {
    // Distance in records from the next record to v's last use. With the current seq at 3, a last
    // use at 6 gives 2 and one at 4 gives 0; a last use at 3 or earlier gives -1, which becomes
    // tacNoUse. Outside a flush, or for a vreg in no record, the answer is also tacNoUse.
    if (v == nullptr || tac.current == nullptr || v->lastRecord == nullptr) return tacNoUse;
    int32_t next = tac.current->seq + 1;
    if (next >= tac.count) return tacNoUse;
    int32_t d = v->lastRecord->seq - next;
    return d < 0 ? tacNoUse : d;
}

// True when no record after the current one uses v. Uses by the current record itself do not
// count, so a dying operand must still be read before its register is given away.
static zqbool dies(VirtualReg *v) {
    return tacLastUseDistance(v) == tacNoUse ? zqTrue : zqFalse;
}

static void tacReleaseIndexReg(VirtualReg *v, zqbool force);

static void tacReleaseIfDead(VirtualReg *v, zqbool force) {
    if (v == nullptr) return;
    // Done before the kind test because an operand in memory holds no register itself but may hold
    // one for its address.
    tacReleaseIndexReg(v, force);
    if (v->kind != vrReg || v->reg == -1) return;
    // With force the register is freed even if later records name v; callers use it when the value
    // has been copied elsewhere or v is about to be rebuilt.
    if (!force && !dies(v)) return;
    // The high half is freed along with the low one, without a liveness test of its own: a pair
    // lives and dies as a whole.
    if (v->high != nullptr && v->high->reg != -1) {
        tac.classes[0]->rcFree(tac.classes[0], v->high->reg);
        v->high->reg = -1;
    }
    classOf(v)->rcFree(classOf(v), v->reg);
    v->reg = -1;
}

static void tacReleaseIndexReg(VirtualReg *v, zqbool force) {
    if (v->index != nullptr && v->index->reg != -1) {
        tacReleaseIfDead(v->index, force);
        v->index = nullptr;
    }
}

static void tacAssignRegister(int32_t reg, VirtualReg *v, zqbool noLoad) {
    if (v->kind != vrReg) {
        if (!noLoad) {
            // The load goes through a register-shaped copy because v must still describe the
            // memory or immediate source while the load is queued. Only after that is v turned
            // into a register.
            VirtualReg load = *v;
            load.kind = vrReg;
            load.reg = reg;
            load.index = nullptr;
            load.sym = nullptr;
            asmqAddLoad(&load, v);
        }
        // The address register is freed after the load, which reads it. Freeing it earlier would
        // let the model hand it out while it is still needed.
        if (v->index != nullptr && v->index->reg != -1) {
            classOf(v->index)->rcFree(classOf(v->index), v->index->reg);
            v->index->reg = -1;
        }
        v->index = nullptr;
        v->kind = vrReg;
    }
    v->reg = reg;
    if (sseMode() && noLoad) v->sse = 1;
}

static void tacSpillToTemp(VirtualReg *v, VirtualReg *parent) {
    // The allocator may pick the high half as its victim, passing the pair as parent. The whole
    // pair is then spilled, so the two halves never end up in different kinds of storage.
    if (parent != nullptr) v = parent;
    if (v == nullptr) return;
    // The copy keeps the register numbers, as v is rewritten to name memory before the store is
    // queued. The high half needs a copy of its own because v->high is rewritten as well.
    VirtualReg copy = *v, copyHigh{};
    if (v->high != nullptr) {
        copyHigh = *v->high;
        copy.high = &copyHigh;
    }
    // A value with no later use is not stored; its registers are simply given up.
    if (!dies(v)) {
        SymbolRecord *temp = symtabNewTempVar(v->dtype, nullptr);
        // A vector keeps every lane: its temporary holds a whole xmm register.
        if (temp != nullptr && v->vectorWidth > 0) temp->length = 16;
        if (temp != nullptr) x86ApiAllocLocal(x86BodyProc(), temp);
        // v itself becomes a variable operand. Later records point at the same vreg, so they read
        // the temporary without being patched.
        v->kind = vrVar;
        v->sym = temp;
        v->offset = temp != nullptr ? temp->offset : 0;
        v->reg = -1;
        if (v->high != nullptr) {
            v->high->kind = vrVar;
            v->high->reg = -1;
            v->high->offset = v->offset + 4;
        }
        if (sseMode()) v->sse = 1;
        asmqAddStore(v, &copy);
    } else {
        v->reg = -1;
        if (v->high != nullptr) v->high->reg = -1;
    }
    // Registers are returned only after the store from them has been queued, and are taken from
    // the copies because v no longer names them.
    if (copy.high != nullptr && copyHigh.reg != -1) tac.classes[0]->rcFree(tac.classes[0], copyHigh.reg);
    if (copy.reg != -1) classOf(&copy)->rcFree(classOf(&copy), copy.reg);
}

static void tacFpuExchange(int32_t reg) {
    // Only the register number matters here; the double type just marks the vreg as a float one.
    VirtualReg x{};
    x.kind = vrReg;
    x.dtype = btDouble;
    x.reg = reg;
    asmqAddFxch(&x);
}

// ---- common steps of the dispatchers ----

static void ensureAddressReg(VirtualReg *v) {
    if (v == nullptr) return;
    // An immediate index needs no register and is left alone. Other indexes are brought into a
    // 32-bit integer register before the operand is used as an address.
    if ((v->kind == vrIdx || v->kind == vrPtr) && v->index != nullptr && v->index->kind != vrImm)
        tac.classes[0]->rcEnsure(tac.classes[0], v->index, nullptr, 4);
}

static void load(VirtualReg *v) {
    RegisterClass *rc = classOf(v);
    if (v->high != nullptr) {
        // The parent is passed with the high half so that a later spill of that register finds the
        // whole pair. Each half is asked for with size 4, though the pair is 8 bytes wide.
        tac.classes[0]->rcEnsure(tac.classes[0], v->high, v, 4);
        rc->rcEnsure(rc, v, nullptr, 4);
    } else {
        rc->rcEnsure(rc, v, nullptr, tacSizeOf(v->dtype));
    }
}

// A fresh REG takes its registers without a load.
static void takeRegs(VirtualReg *v) {
    RegisterClass *rc = classOf(v);
    // Registers already taken are kept, so calling this on a vreg that has its registers changes
    // nothing but the kind.
    if (v->high != nullptr && v->high->reg == -1) {
        v->high->reg = tac.classes[0]->rcAlloc(tac.classes[0], v->high, v, 4);
        v->high->kind = vrReg;
    }
    if (v->reg == -1) v->reg = rc->rcAlloc(rc, v, nullptr, v->high != nullptr ? 4 : tacSizeOf(v->dtype));
    v->kind = vrReg;
}

static void release(VirtualReg *a, VirtualReg *b = nullptr, VirtualReg *c = nullptr) {
    tacReleaseIfDead(a, zqFalse);
    // After coalescing, the result can be the same vreg as left or right; the comparisons keep
    // each vreg to one release.
    if (b != a) tacReleaseIfDead(b, zqFalse);
    if (c != a && c != b) tacReleaseIfDead(c, zqFalse);
}

// The result takes a copy of left in a register of its own, so an
// operation on it leaves left untouched. On the x87 stack the copy is
// pushed; the load is queued before the model's push so that it names
// left at its position before the push.
static void copyIntoResult(VirtualReg *left, VirtualReg *result) {
    if (tacClassOf(result->dtype) == 1 && !sseMode()) {
        RegisterClass *rc = tac.classes[1];
        // With the x87 stack full there is no room for the push, so the value on top is spilled to
        // a temporary first.
        if (rc->freeCount == 0) {
            int32_t top = rc->rcFirst(rc);
            if (top >= 0) irActiveTable.slotSpillToTemp(rc->owner[top], rc->parent[top]);
        }
        VirtualReg dst = *result;
        dst.kind = vrReg;
        // The load is queued with no register number because the result has no place in the model
        // yet; it gets one from rcAlloc just below.
        dst.reg = -1;
        asmqAddLoad(&dst, left);
        result->reg = rc->rcAlloc(rc, result, nullptr, 8);
        result->kind = vrReg;
        return;
    }
    takeRegs(result);
    if (left->kind == vrReg)
        asmqAddMove(result, left);
    else
        asmqAddLoad(result, left);
}

// ---- operator dispatchers ----

static void tacFlushLoad(int32_t op, VirtualReg *left, VirtualReg *result) {
    ensureAddressReg(left);
    ensureAddressReg(result);
    if (op == opLoad) {
        load(left);
        // After an opLoad the value stays in its register only if a later record uses it.
        release(left);
        return;
    }
    // LOADRES: left becomes the procedure's result.
    int32_t cls = tacClassOf(left->dtype);
    int32_t r1 = -1, r2 = -1;
    x86ApiResultRegs(left->dtype, cls, &r1, &r2);
    SymbolRecord *cur = x86BodyProc();
    // A float comes back in an SSE register only if the procedure declares floatResultReg 1 and
    // SSE mode is on. In all other cases it takes the path through the x87 slot below.
    bool sseResult = cur != nullptr && cur->symClass == scProc && cur->proc.floatResultReg == 1 && sseMode();
    if (cls == 1 && !sseResult) {
        // x87: the value waits in a local of the procedure, which the
        // epilog loads as the one value on the stack at the return; a
        // second result on another path replaces it without leaving
        // anything on the stack.
        SymbolRecord *slot = x86FloatResultSlot();
        if (slot != nullptr) {
            // The slot is always written as a double, whatever the precision of left.
            VirtualReg *dst = newVreg(btDouble, nullptr, vrVar);
            dst->sym = slot;
            dst->offset = slot->offset;
            if (left->kind == vrReg) load(left);
            asmqAddStore(dst, left);
        }
        tacReleaseIfDead(left, zqTrue);
        return;
    }
    zqbool inPlace = zqFalse;
    if (left->kind == vrReg) {
        load(left);
        // A pair is in place only if both halves match: low in r1 and high in r2. Then no move is
        // needed and only the release at the end remains.
        inPlace = left->reg == r1 && (left->high == nullptr || left->high->reg == r2) ? zqTrue : zqFalse;
    }
    if (!inPlace && result != nullptr) {
        RegisterClass *rc = classOf(left);
        // Whatever holds the result registers (other than left itself) goes first.
        int32_t want[2] = {r1, left->high != nullptr ? r2 : -1};
        for (int32_t r : want) {
            if (r < 0 || rc->rcIsFree(rc, r)) continue;
            VirtualReg *parent = nullptr;
            VirtualReg *owner = rc->rcGetOwner(rc, r, &parent);
            // The owner of a register can be the high half of a pair, so the comparison with left
            // has to use the whole pair.
            VirtualReg *whole = parent != nullptr ? parent : owner;
            if (whole == left) continue;
            irActiveTable.slotSpillToTemp(owner, parent);
        }
        // With the low half in r2 and the high half in r1, copying the low half to r1 would
        // destroy the high half before it is read. Pushing both and popping them into the right
        // places avoids any order of moves.
        if (left->kind == vrReg && (left->reg == r1 || (left->high != nullptr && left->high->reg == r1) ||
                                    (left->high != nullptr && (left->reg == r2 || left->high->reg == r2)))) {
            // left overlaps the result registers in another order: through the stack.
            asmqAddPush(left);
            // The registers must be free in the model before rcAllocSpecific can claim them for
            // the result. The push already queued has saved their contents.
            tacReleaseIfDead(left, zqTrue);
            if (left->high != nullptr) {
                result->high = result->high != nullptr ? result->high : newVreg(btInteger, nullptr, vrReg);
                result->high->reg = tac.classes[0]->rcAllocSpecific(tac.classes[0], r2, result->high, result);
                result->high->kind = vrReg;
            }
            // The pop has to take off as many bytes as the push put on, so the result adopts
            // left's type.
            result->dtype = left->dtype;
            result->reg = rc->rcAllocSpecific(rc, r1, result, nullptr);
            result->kind = vrReg;
            asmqAddPop(result);
            tacReleaseIfDead(result, zqTrue);
            return;
        }
        if (left->high != nullptr) {
            if (result->high == nullptr) result->high = newVreg(btInteger, nullptr, vrReg);
            result->high->reg = tac.classes[0]->rcAllocSpecific(tac.classes[0], r2, result->high, result);
            result->high->kind = vrReg;
        }
        result->reg = rc->rcAllocSpecific(rc, r1, result, nullptr);
        result->kind = vrReg;
        asmqAddLoad(result, left);
        // The model lets go of the result registers at once, although the value stays in the
        // machine registers for the return. Code queued between here and the return must not need
        // a register that overlaps them.
        tacReleaseIfDead(result, zqTrue);
    }
    release(left);
}

static void tacSpillBusyRegs();

static void tacFlushStore(int32_t op, VirtualReg *dst, VirtualReg *src) {
    // This operation carries no operands, so it has to return before dst and src are touched.
    if (op == opSpillRegs) {
        tacSpillBusyRegs();
        return;
    }
    ensureAddressReg(dst);
    ensureAddressReg(src);
    // x86 has no memory-to-memory move, so an integer source in memory passes through a register.
    // An immediate is stored directly, and a float source in memory is left to asmqAddStore.
    if (src->kind == vrReg || (src->kind != vrImm && tacClassOf(dst->dtype) == 0)) load(src);
    asmqAddStore(dst, src);
    release(dst, src);
}

// Byte multiplication, division and remainder, and word division and
// remainder, are done on the operands widened to 32 bits; the low part is
// stored back.
static zqbool byteArith(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result,
                        bool inPlace) {
    // Returns false when the operation is not one of these cases, and tacFlushBinary then goes on
    // as usual. Word multiplication is among those left to the normal path.
    if ((op != opMul && op != opIntDiv && op != opMod) || tacClassOf(left->dtype) != 0) return zqFalse;
    int32_t size = tacSizeOf(left->dtype);
    if (!(size == 1 || (size == 2 && op != opMul))) return zqFalse;
    // The left operand's signedness picks signed or unsigned arithmetic, while the right operand
    // is extended by its own signedness.
    uint32_t wide = x86TypeSigned(left->dtype) ? btLong : btUlong;
    VirtualReg *wl = newVreg(wide, nullptr, vrReg);
    takeRegs(wl);
    // wl belongs to no use node, so tacIsCurrentOperand would not recognise it. Recording it here
    // keeps the register requested for wr from being taken away from wl.
    tac.held[0] = wl;
    asmqAddLoad(wl, left);
    VirtualReg *wr;
    if (right->kind == vrImm) {
        wr = newVreg(wide, nullptr, vrImm);
        if (size == 1)
            wr->imm = x86TypeSigned(right->dtype) ? int64_t(int8_t(right->imm)) : int64_t(uint8_t(right->imm));
        else
            wr->imm = x86TypeSigned(right->dtype) ? int64_t(int16_t(right->imm)) : int64_t(uint16_t(right->imm));
    } else {
        wr = newVreg(wide, nullptr, vrReg);
        takeRegs(wr);
        tac.held[1] = wr;
        asmqAddLoad(wr, right);
    }
    asmqAddBinOp(op, wl, wr);
    tacReleaseIfDead(wr, zqTrue);
    // A left operand in memory may be a variable whose value has to survive. Writing the answer
    // back there would be right only for an in-place operation, so a coalesced result gets a fresh
    // register instead.
    if (!inPlace && result == left && left->kind != vrReg) {
        // The result was coalesced into left: left now names a register.
        tacReleaseIndexReg(left, zqTrue);
        left->kind = vrReg;
        left->reg = -1;
    }
    // The answer goes to one of three places: the result's register, left's own register for an
    // in-place operation, or left's memory when the in-place operand is there.
    if (result != nullptr && (result != left || !inPlace)) {
        takeRegs(result);
        asmqAddLoad(result, wl);
    } else if (left->kind == vrReg) {
        asmqAddLoad(left, wl);
    } else {
        asmqAddStore(left, wl);
    }
    tacReleaseIfDead(wl, zqTrue);
    // The two entries are valid for one record only; left set, they would protect registers that
    // now belong to other vregs.
    tac.held[0] = tac.held[1] = nullptr;
    release(left, right, result);
    return zqTrue;
}

static void tacFlushBinary(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result,
                           bool inPlace) {
    ensureAddressReg(left);
    ensureAddressReg(right);
    ensureAddressReg(result);
    if (byteArith(op, left, right, result, inPlace)) return;
    VirtualReg *dest = left;
    if (result == nullptr) {
        // Without a result the operation changes left where it stands, often in memory. An x86
        // instruction takes at most one memory operand, so right has to be a register or an
        // immediate.
        if (right->kind != vrImm) load(right);
    } else if (result != left && !dies(left)) {
        // left is still used later: work on a copy in the result.
        if (right->kind == vrReg) load(right);
        copyIntoResult(left, result);
        dest = result;
    } else {
        // Left is not needed after this record, so its register can be overwritten with the
        // answer. A right operand in memory is left there for asmqAddBinOp.
        if (right->kind == vrReg) load(right);
        load(left);
    }
    asmqAddBinOp(op, dest, right);
    // Reached when left dies but the result was not coalesced into it, for example because their
    // sized types differ. The answer sits in left's register and is moved to the result before
    // left is released.
    if (result != nullptr && result != dest) {
        load(result);
        asmqAddMove(result, left);
    }
    release(left, right, result);
}

static void tacFlushUnary(int32_t op, VirtualReg *left, VirtualReg *result) {
    ensureAddressReg(left);
    ensureAddressReg(result);
    VirtualReg *dest = left;
    if (result != nullptr && result != left && !dies(left)) {
        copyIntoResult(left, result);
        dest = result;
    } else {
        if (result != nullptr && result != left) load(result);
        // Without a result there is no load, and the operation is applied to left in place, even
        // in memory.
        if (result != nullptr) {
            int32_t width = left->vectorWidth;
            // The source is loaded as a single value, so the vector width is cleared for the load
            // and put back before the operation is emitted.
            if (op == opSwzRep) left->vectorWidth = 0;
            load(left);
            if (op == opSwzRep) left->vectorWidth = width;
        }
    }
    asmqAddUnOp(op, dest);
    // The horizontal add leaves one value, so the destination stops being a vector; otherwise a
    // later spill would set aside 16 bytes for it.
    if (op == opHAdd) dest->vectorWidth = 0;
    if (result != nullptr && result != dest) asmqAddMove(result, left);
    release(left, result);
}

// The truth value of a comparison is an integer. Made in place into a
// float or 64-bit left, it takes an integer register of its own, which left
// then stands for: the compare used up left's float or pair registers.
static void becomeTruthValue(VirtualReg *left, VirtualReg *truth) {
    // This has to come before the type changes, because classOf reads dtype to find the class that
    // owns the old registers.
    tacReleaseIfDead(left, zqTrue);
    left->dtype = truth->dtype;
    left->subtype = nullptr;
    left->kind = vrReg;
    left->reg = truth->reg;
    left->high = nullptr;
    left->index = nullptr;
    left->sym = nullptr;
    left->vectorWidth = 0;
    // The register passes from the truth vreg to left, so a later spill or release updates left,
    // the vreg that following records name.
    tac.classes[0]->rcSetOwner(tac.classes[0], left->reg, left, nullptr);
    tacReleaseIfDead(left, zqFalse);
}

static void tacFlushCompare(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result,
                            SymbolRecord *label) {
    // Neither a result nor a label: the truth value replaces left in place.
    VirtualReg *inPlace = nullptr;
    if (result == nullptr && label == nullptr) {
        // An integer of at most 32 bits can hold the truth value in its own register. A float or a
        // pair cannot, so a separate integer vreg receives it and left is converted afterwards.
        if (tacClassOf(left->dtype) == 0 && !tacIs64(left->dtype)) {
            result = left;
        } else {
            inPlace = left;
            result = newVreg(btInteger, nullptr, vrReg);
        }
    }
    ensureAddressReg(left);
    ensureAddressReg(right);
    ensureAddressReg(result);
    int32_t lc = tacClassOf(left->dtype), rcl = tacClassOf(right->dtype);
    // For a branch, a right operand in memory is loaded as well, which lets left stay in memory.
    // An immediate stays as it is.
    if (right->kind == vrReg ||
        (result == nullptr && rcl == 0 && right->kind != vrImm && lc != 1))
        load(right);
    zqbool rightReg = right->kind == vrReg;
    // Left may stay in memory only if right is a register or an immediate, since two memory
    // operands cannot be compared. It is also loaded when it is a float, when it receives the
    // result, or when it is an immediate, which x86 cannot take as the first operand.
    if (left->kind == vrReg || result == left || lc == 1 || left->kind == vrImm ||
        (left->kind == vrOfs && right->kind == vrImm) || (rightReg && left->kind == vrOfs) ||
        (!rightReg && right->kind != vrImm))
        load(left);
    if (result != nullptr && result != left) takeRegs(result);
    asmqAddCompare(op, result, label, left, right);
    if (inPlace != nullptr) {
        tacReleaseIfDead(right, zqFalse);
        becomeTruthValue(inPlace, result);
        return;
    }
    release(left, right, result);
}

static void tacFlushConvert(int32_t, VirtualReg *dst, VirtualReg *src) {
    ensureAddressReg(dst);
    ensureAddressReg(src);
    int32_t dc = tacClassOf(dst->dtype), sc = tacClassOf(src->dtype);
    if (dc == sc && src->kind == vrReg) {
        // x87 registers hold one format, so converting between float types is just a rename: dst
        // takes over the stack position and no instruction is queued. Clearing src->reg keeps that
        // position from being freed twice.
        if (dc == 1 && !sseMode()) {
            dst->reg = src->reg;
            src->reg = -1;
            dst->kind = vrReg;
            tac.classes[1]->rcSetOwner(tac.classes[1], dst->reg, dst, nullptr);
            return;
        }
        // In SSE mode a value still on the x87 top (a call result) takes the
        // general load below like any other: it moves into dst's xmm
        // register, rounded to dst's precision, before another call can
        // push over it.
        int32_t ds = tacSizeOf(dst->dtype), ss = tacSizeOf(src->dtype);
        // A dying source hands its register to dst and is widened or narrowed in place, as from a
        // 16-bit to a 32-bit integer. Byte sizes are excluded because not every x86 register has a
        // byte form, and 8-byte sizes go through the general path.
        if (dies(src) && ds != 1 && ds != 8 && ss != 1 && ss != 8 && !tacIs64(dst->dtype) &&
            !tacIs64(src->dtype)) {
            dst->reg = src->reg;
            dst->kind = vrReg;
            classOf(dst)->rcSetOwner(classOf(dst), dst->reg, dst, nullptr);
            // Source and destination name the same register here, so the load must be queued
            // before src->reg is cleared.
            asmqAddLoad(dst, src);
            src->reg = -1;
            tacReleaseIfDead(dst, zqFalse);
            return;
        }
    }
    if (src->kind == vrReg) load(src);
    // Taken while src still holds its register, so the two do not overlap unless the allocator
    // moves src out first.
    takeRegs(dst);
    asmqAddLoad(dst, src);
    release(src, dst);
}

static void tacFlushAddress(int32_t op, VirtualReg *left, VirtualReg *result) {
    // This operation emits nothing; neither operand is loaded or released here.
    if (op == opFldDeref) return;
    ensureAddressReg(left);
    ensureAddressReg(result);
    if (left->kind == vrReg) tac.classes[0]->rcEnsure(tac.classes[0], left, nullptr, 4);
    // The destination needs its register number before the address or dereference instruction is
    // queued.
    if (result != nullptr && result->kind == vrReg) takeRegs(result);
    if (op == opAddrOf)
        asmqAddAddrOf(result, left);
    else
        asmqAddDeref(result, left);
    release(left, result);
}

static void tacFlushMem(int32_t op, VirtualReg *left, VirtualReg *right, int32_t bytes,
                        intptr_t ex1) {
    ensureAddressReg(left);
    ensureAddressReg(right);
    switch (op) {
    case opMemMove: asmqAddMemMove(left, right, bytes); break;
    case opMemSwap: asmqAddMemSwap(left, right, bytes); break;
    case opMemClear:
        if (right != nullptr && right->kind == vrReg) load(right);
        if (left != nullptr && left->kind == vrReg) load(left);
        asmqAddMemClear(left, right);
        break;
    // Here ex1 is a plain number carried in the record's pointer-sized field, not a symbol.
    case opStkClear: asmqAddStackClear(bytes, int32_t(ex1)); break;
    default: break;
    }
    release(left, right);
}

// ---- calls, the stack and control flow ----

static zqbool moveToPreserved(VirtualReg *v) {
    // Returns true if v is, or has been moved, in registers that keep their contents over a call.
    // On false v is exactly as it was, and the caller has to spill it.
    int32_t cls = tacClassOf(v->dtype);
    RegisterClass *rc = tac.classes[cls];
    zqbool low = x86ApiIsPreservedReg(cls, v->reg);
    zqbool high = v->high != nullptr ? x86ApiIsPreservedReg(0, v->high->reg) : zqTrue;
    if (low && high) return zqTrue;
    VirtualReg copy = *v, copyHigh{};
    if (v->high != nullptr) {
        copyHigh = *v->high;
        copy.high = &copyHigh;
    }
    if (!low) {
        // The low half of a pair is asked for as a 32-bit integer, since the pair's own 64-bit
        // type describes no single register.
        int32_t r = x86ApiFindPreservedReg(cls, v->high != nullptr ? uint32_t(btInteger) : v->dtype);
        if (r < 0) return zqFalse;
        v->reg = rc->rcAllocSpecific(rc, r, v, nullptr);
    }
    if (!high) {
        int32_t r = x86ApiFindPreservedReg(0, btInteger);
        if (r < 0) {
            // Only one of the two halves found a place. The low half's new register is given back
            // and its old number restored, so that the caller's spill stores the right registers.
            if (!low) {
                rc->rcFree(rc, v->reg);
                v->reg = copy.reg;
            }
            return zqFalse;
        }
        v->high->reg = tac.classes[0]->rcAllocSpecific(tac.classes[0], r, v->high, v);
    }
    // Both halves move together, or just the one that was in the wrong place. For the low half
    // alone, copies typed as 32-bit integers without a high half keep the move to a single
    // register.
    if (!low && !high) {
        asmqAddMove(v, &copy);
    } else if (!low) {
        if (v->high != nullptr) {
            VirtualReg a = *v, b = copy;
            a.dtype = b.dtype = btInteger;
            a.high = b.high = nullptr;
            asmqAddMove(&a, &b);
        } else {
            asmqAddMove(v, &copy);
        }
    } else {
        asmqAddMove(v->high, &copyHigh);
    }
    // The old registers are freed only now, after the move that reads them has been queued; only
    // the copies still know their numbers.
    if (!low) rc->rcFree(rc, copy.reg);
    if (!high) tac.classes[0]->rcFree(tac.classes[0], copyHigh.reg);
    return zqTrue;
}

static void saveRegsForCall(VirtualReg *target) {
    for (int32_t cls = 0; cls < 2; cls++) {
        RegisterClass *rc = tac.classes[cls];
        // The register holding the call target, or the address of the target, is left alone
        // because the call instruction still reads it.
        int32_t exempt = -1;
        if (cls == 0 && target != nullptr) {
            if (target->kind == vrReg)
                exempt = target->reg;
            else if ((target->kind == vrIdx || target->kind == vrPtr) && target->index != nullptr)
                exempt = target->index->reg;
        }
        if (rc->isStack) {
            // Every x87 value is spilled, top first.
            for (int32_t r = rc->rcFirst(rc); r != -1; r = rc->rcNext(rc, r)) {
                VirtualReg *parent = nullptr;
                VirtualReg *owner = rc->rcGetOwner(rc, r, &parent);
                irActiveTable.slotSpillToTemp(owner, parent);
                // The slot is freed here if the spill did not do so, so the x87 model is empty
                // when the call is made.
                if (!rc->rcIsFree(rc, r)) rc->rcFree(rc, r);
            }
            continue;
        }
        for (int32_t r = rc->rcFirst(rc); r != -1; r = rc->rcNext(rc, r)) {
            if (rc->rcIsFree(rc, r) || r == exempt) continue;
            // These registers already hold arguments for this call; moving them out would lose the
            // arguments.
            if (cls == 0 && (tac.paramRegs & (1u << r))) continue;
            VirtualReg *parent = nullptr;
            VirtualReg *owner = rc->rcGetOwner(rc, r, &parent);
            VirtualReg *v = parent != nullptr ? parent : owner;
            if (v == nullptr) continue;
            // A value moved to a preserved register may be met again later in this walk.
            // moveToPreserved then finds it in place and returns true without queuing a move.
            if (!moveToPreserved(v)) irActiveTable.slotSpillToTemp(v, nullptr);
        }
    }
}

static void loadCallTarget(VirtualReg *v) {
    // A target in memory is not loaded: only its address registers are made ready, and the call
    // goes through the memory operand.
    ensureAddressReg(v);
    if (v->kind == vrReg) classOf(v)->rcEnsure(classOf(v), v, nullptr, tacSizeOf(v->dtype));
}

static void freeParamRegs() {
    // Only the model lets go; the arguments remain in the machine registers for the call. Freeing
    // them is needed so that bindCallResult can claim a result register that also carried an
    // argument.
    for (int32_t r = 0; r < tac.classes[0]->count; r++)
        if (tac.paramRegs & (1u << r)) tac.classes[0]->rcFree(tac.classes[0], r);
    tac.paramRegs = 0;
}

static void bindCallResult(SymbolRecord *proc, VirtualReg *result) {
    if (result != nullptr) {
        int32_t r1 = -1, r2 = -1;
        int32_t cls = tacClassOf(result->dtype);
        x86ApiResultRegs(result->dtype, cls, &r1, &r2);
        RegisterClass *rc = tac.classes[cls];
        // The registers are claimed without a load, as the callee has just put the value there.
        // They are free because saveRegsForCall and freeParamRegs ran before the call.
        if (result->high != nullptr) {
            result->high->reg = tac.classes[0]->rcAllocSpecific(tac.classes[0], r2, result->high, result);
            result->high->kind = vrReg;
        }
        result->reg = rc->rcAllocSpecific(rc, r1, result, nullptr);
        result->kind = vrReg;
        // A result that no later record uses gives its registers back at once.
        tacReleaseIfDead(result, zqFalse);
        return;
    }
    // An ignored float result still sits on the x87 stack. It has to be popped, because the stack
    // has only eight places and each such call would fill one more.
    if (proc != nullptr && tacClassOf(proc->proc.realType) == 1 &&
        symtabTypeRow(tacReduceType(proc->proc.realType))->typeClass == typeClassFloat &&
        proc->proc.floatResultReg != 1)
        asmqAddPopFpu();
}

static void tacFlushCall(int32_t op, intptr_t ex1, intptr_t ex2, VirtualReg *left,
                         VirtualReg *result) {
    auto *proc = reinterpret_cast<SymbolRecord *>(ex1);
    switch (op) {
    case opCallFunct:
        // The order matters: live values move out first, then the argument registers are released,
        // then the call is queued, and only after that does the result claim its registers.
        saveRegsForCall(nullptr);
        freeParamRegs();
        asmqAddCall(proc, int32_t(ex2));
        bindCallResult(proc, result);
        break;
    case opCallPtr:
        saveRegsForCall(left);
        // The target is loaded after the other registers have been saved, so its register is not
        // one of those being emptied.
        loadCallTarget(left);
        freeParamRegs();
        asmqAddCallIndirect(left, int32_t(ex2));
        tacReleaseIfDead(left, zqFalse);
        bindCallResult(proc, result);
        break;
    case opJumpPtr:
        // A jump does not come back, so no registers are saved and there is no result to bind.
        loadCallTarget(left);
        asmqAddJmpIndirect(left);
        tacReleaseIfDead(left, zqFalse);
        break;
    default: break;
    }
}

static void tacFlushStack(int32_t op, VirtualReg *left, VirtualReg *right, int32_t bytes) {
    if (op == opStackAlign) {
        asmqAddStackAdjust(bytes);
        return;
    }
    ensureAddressReg(left);
    ensureAddressReg(right);
    if (left->kind == vrReg) load(left);
    if (op == opPush) {
        // A right operand is present only when tacPushArg chose a register for the argument;
        // otherwise the value goes on the stack.
        if (right != nullptr) {
            // A register parameter: its register is taken through the
            // allocator, so whatever held it moves out first, and it stays
            // held until the call.
            RegisterClass *rc = tac.classes[0];
            int32_t r = right->reg;
            if (r >= 0 && !rc->rcIsFree(rc, r)) {
                VirtualReg *parent = nullptr;
                VirtualReg *owner = rc->rcGetOwner(rc, r, &parent);
                VirtualReg *v = parent != nullptr ? parent : owner;
                // The argument is already in its register and dies here, so ownership passes to
                // right without an instruction. A pair is excluded because its high half would
                // still hold a second register.
                if (v == left && dies(left) && left->high == nullptr) {
                    // The argument itself sits there and is not needed after.
                    left->reg = -1;
                    left->kind = vrReg;
                    rc->rcFree(rc, r);
                    right->reg = r;
                    rc->rcAllocSpecific(rc, r, right, nullptr);
                    // Bit r stands for integer register r, so register 2 sets the value 4. The bit
                    // protects the register in saveRegsForCall until freeParamRegs clears it.
                    tac.paramRegs |= 1u << r;
                    tacReleaseIfDead(left, zqFalse);
                    return;
                }
                // If the occupant is left itself, still needed later, it moves as well; the load
                // below then reads it from its new register or its temporary.
                if (v != nullptr && !moveToPreserved(v)) irActiveTable.slotSpillToTemp(v, nullptr);
                if (!rc->rcIsFree(rc, r)) rc->rcFree(rc, r);
            }
            if (r >= 0) {
                rc->rcAllocSpecific(rc, r, right, nullptr);
                right->kind = vrReg;
                right->reg = r;
                tac.paramRegs |= 1u << r;
            }
            asmqAddLoad(right, left);
        } else {
            asmqAddPush(left);
        }
    } else if (op == opPushUdt) {
        asmqAddPushUdt(left, bytes);
    } else if (op == opPop) {
        asmqAddPop(left);
    }
    tacReleaseIfDead(left, zqFalse);
}

static void tacFlushFlow(int32_t op, SymbolRecord *label) {
    switch (op) {
    case opJmp: asmqAddJmp(label); break;
    case opCall: asmqAddCall(label, 0); break;
    case opLabel: asmqAddLabel(label); break;
    case opRet: asmqAddRet(0); break;
    default:
        // The conditional branches are recognised by range, so they must stay contiguous in the
        // operator numbering, from opJeq to opJle.
        if (op >= opJeq && op <= opJle) asmqAddBranch(op, label);
        break;
    }
}

static void tacFlushLiteral(int32_t op, intptr_t text) {
    // The record owns this text, a strdup copy made by tacInlineAsm or tacComment. It is freed
    // once its record is flushed, so the pointer must not be shared between records.
    char *t = reinterpret_cast<char *>(text);
    if (op == opLitComment)
        asmqAddComment(t != nullptr ? t : "");
    else
        asmqAddAsmText(t != nullptr ? t : "");
    std::free(t);
}

static void tacFlushDebug(int32_t op, intptr_t ex1, intptr_t ex2, intptr_t ex3) {
    // The meaning of the fields depends on the operation: the line records use ex1 as the
    // procedure and ex2 as data, while the scope records keep their symbol in ex2.
    auto *proc = reinterpret_cast<SymbolRecord *>(ex1);
    switch (op) {
    case opDbgLineIni: asmqAddLineBegin(proc, ex2, ex3); break;
    case opDbgLineEnd: asmqAddLineEnd(proc, ex2); break;
    case opDbgScopeIni: asmqAddScopeBegin(reinterpret_cast<SymbolRecord *>(ex2)); break;
    case opDbgScopeEnd: asmqAddScopeEnd(reinterpret_cast<SymbolRecord *>(ex2)); break;
    default: break;
    }
}

static void tacSpillBusyRegs() {
    for (RegisterClass *rc : tac.classes) {
        for (int32_t r = rc->rcFirst(rc); r != -1; r = rc->rcNext(rc, r)) {
            if (rc->rcIsFree(rc, r)) continue;
            VirtualReg *parent = nullptr;
            VirtualReg *owner = rc->rcGetOwner(rc, r, &parent);
            // tacSpillToTemp stores only values that later records use; the others just lose their
            // registers. Spilling a pair frees both halves, which is why each register is checked
            // again when the walk reaches it.
            irActiveTable.slotSpillToTemp(owner, parent);
            if (rc->isStack && !rc->rcIsFree(rc, r)) rc->rcFree(rc, r);
        }
    }
}

static void tacFreeAllRegs() {
    // After a flush the vregs' storage is rewound, so no register may keep an owner: the pointer
    // would lead to a vreg of the next batch.
    for (RegisterClass *rc : tac.classes) {
        if (rc->isStack) {
            for (int32_t r = 0; r < rc->count; r++) rc->rcFree(rc, r);
            continue;
        }
        for (int32_t r = rc->rcFirst(rc); r != -1; r = rc->rcNext(rc, r))
            if (!rc->rcIsFree(rc, r)) rc->rcFree(rc, r);
    }
    tac.paramRegs = 0;
}

// ---- coalescing and the flush ----

static void mergeVreg(VirtualReg *result, VirtualReg *v) {
    // Renames result to v in every record that uses it, including the current one. Where result
    // was the index or the high half of another operand, that operand is patched too.
    for (VregUseNode *node = result->firstUse; node != nullptr; node = node->next) {
        node->vreg = v;
        if (node->parent != nullptr) {
            if (node->parent->index == result) node->parent->index = v;
            if (node->parent->high == result) node->parent->high = v;
        }
    }
    // v takes over the result's future. If left was last used by record 5 and result by record 9,
    // left now counts as live until 9. v's own earlier uses can be dropped because v was dying
    // here.
    v->firstUse = result->firstUse;
    v->lastUse = result->lastUse;
    v->lastRecord = result->lastRecord;
}

static void swapOperands(ThreeAddrRecord *rec) {
    // All three nodes of each side move: the operand, its index and its high half.
    for (int32_t i = 0; i < 3; i++) {
        VregUseNode a = rec->uses[tuLeft + i], b = rec->uses[tuRight + i];
        // The nodes stay in their vregs' use lists: only what they hold moves.
        VregUseNode *na = &rec->uses[tuLeft + i], *nb = &rec->uses[tuRight + i];
        na->vreg = b.vreg;
        na->parent = b.parent;
        nb->vreg = a.vreg;
        nb->parent = a.parent;
    }
}

static void tacCoalesce(ThreeAddrRecord *rec) {
    int32_t kind = astOperatorTable[rec->op].nodeKind;
    VirtualReg *result = rec->uses[tuResult].vreg, *left = rec->uses[tuLeft].vreg,
               *right = rec->uses[tuRight].vreg;
    // Without a result the operation already works in place, and there is nothing to merge.
    if (result == nullptr || left == nullptr) return;
    if (kind == nkUop) {
        // Merging needs equal sized types, a left with no later use, and a left that is not an
        // immediate, which could not receive the answer.
        if (result != left && sizedIndex(result->dtype) == sizedIndex(left->dtype) && dies(left) &&
            result->kind == vrReg && left->kind != vrImm)
            mergeVreg(result, left);
        return;
    }
    if (kind != nkBop && kind != nkComp) return;
    if (right == nullptr || tacClassOf(left->dtype) != tacClassOf(right->dtype)) return;
    // For t3 = t1 + t2 with t1 not used again, t3 becomes another name for t1. The sum is then
    // made in t1's register, with no second register and no move.
    bool takeLeft = result != left && sizedIndex(result->dtype) == sizedIndex(left->dtype) &&
                    dies(left) && left->kind != vrImm;
    // Right can take the result only for commutative operations, since the operands have to change
    // places: a + b equals b + a, but a - b does not equal b - a.
    bool takeRight = (astOperatorTable[rec->op].flags & ofCommutative) && result != right &&
                     sizedIndex(result->dtype) == sizedIndex(right->dtype) &&
                     right->kind != vrImm && dies(right);
    // When both could take the result and left is not in a register, right is chosen, which saves
    // loading left if right is already in one.
    if (takeLeft && takeRight && left->kind != vrReg) takeLeft = false;
    if (takeLeft) {
        mergeVreg(result, left);
    } else if (takeRight) {
        swapOperands(rec);
        mergeVreg(result, right);
    }
}

static void tacFlush() {
    // With an empty batch even tacFreeAllRegs is skipped; the flush that emptied it has already
    // freed the registers.
    if (tac.count == 0) return;
    for (auto *rec = static_cast<ThreeAddrRecord *>(arenaFirst(&tac.records)); rec != nullptr;
         rec = static_cast<ThreeAddrRecord *>(arenaNext(rec))) {
        tac.current = rec;
        // True when the record was appended without a result, so left itself is to be changed. A
        // result merged into left by tacCoalesce does not count, though the two look alike
        // afterwards.
        bool inPlace = rec->uses[tuResult].vreg == nullptr;
        tacCoalesce(rec);
        int32_t op = rec->op;
        // Read after coalescing, which may have renamed the result or exchanged the operands.
        VirtualReg *left = rec->uses[tuLeft].vreg, *right = rec->uses[tuRight].vreg,
                   *result = rec->uses[tuResult].vreg;
        int32_t kind = astOperatorTable[op].nodeKind;
        switch (kind) {
        case nkLoad: tacFlushLoad(op, left, result); break;
        case nkAssign: tacFlushStore(op, left, right); break;
        case nkBop: if (left && right) tacFlushBinary(op, left, right, result, inPlace); break;
        case nkUop: if (left) tacFlushUnary(op, left, result); break;
        case nkConv: if (left && right) tacFlushConvert(op, left, right); break;
        case nkAddrOf: if (left) tacFlushAddress(op, left, result); break;
        case nkBranch: tacFlushFlow(op, reinterpret_cast<SymbolRecord *>(rec->ex1)); break;
        case nkCall: tacFlushCall(op, rec->ex1, rec->ex2, left, result); break;
        // A stack alignment carries only its byte count; the other stack operations are skipped if
        // they have no operand.
        case nkStack: if (op == opStackAlign || left) tacFlushStack(op, left, right, int32_t(rec->ex2)); break;
        case nkMem: tacFlushMem(op, left, right, int32_t(rec->ex2), rec->ex1); break;
        case nkComp:
            if (left && right)
                tacFlushCompare(op, left, right, result, reinterpret_cast<SymbolRecord *>(rec->ex1));
            break;
        case nkLit: tacFlushLiteral(op, rec->ex1); break;
        case nkDbg: tacFlushDebug(op, rec->ex1, rec->ex2, rec->ex3); break;
        default: break;
        }
        // A call result is left out because it may still be on the x87 stack even in SSE mode; its
        // flag must not claim that it is in an xmm register.
        if (sseMode() && kind != nkCall && result != nullptr && result->sse == 0) result->sse = 1;
    }
    // Cleared before the storage is rewound, so that no later question about liveness reads an old
    // record.
    tac.current = nullptr;
    tac.count = 0;
    arenaRewind(&tac.records);
    arenaRewind(&tac.vregs);
    tacFreeAllRegs();
}

// ---- the table's operations ----

static zqbool tacInit() {
    arenaInit(&tac.records, tacRecordChunk, sizeof(ThreeAddrRecord));
    arenaInit(&tac.vregs, tacVregChunk, sizeof(VirtualReg));
    tac.active = zqTrue;
    tac.count = 0;
    tac.current = nullptr;
    tac.paramRegs = 0;
    // The shared pool stays available to tools that swap the table.
    irVregPoolInit();
    // The register classes belong to the emitter and are fetched after it has started. Every
    // dispatcher uses them, so nothing may be flushed before this.
    zqbool ok = asmqStart();
    tac.classes[0] = asmqRegClass(0);
    tac.classes[1] = asmqRegClass(1);
    return ok;
}

static void tacEnd() {
    asmqStop();
    irVregPoolEnd();
    // The arenas are ended only if tacInit opened them and no earlier tacEnd has closed them.
    if (tac.active) {
        arenaEnd(&tac.vregs);
        arenaEnd(&tac.records);
    }
    tac.active = zqFalse;
    tac.count = 0;
    tac.current = nullptr;
}

static zqbool tacModuleBegin() { return x86ApiOpenFile(); }

// Every unary math operator has an x87 form.
static zqbool tacSupportsOp(int32_t, uint32_t) { return zqTrue; }
static void tacModuleEnd() { x86ApiCloseFile(); }

static void tacConvert(VirtualReg *dst, VirtualReg *src) {
    // Integer targets get opToInt, or opToBool for a boolean, and float targets get opToFlt. For
    // any other type class no record is appended.
    int32_t cls = symtabTypeRow(tacReduceType(dst->dtype))->typeClass;
    if (cls == typeClassInteger)
        tacAppend(tacReduceType(dst->dtype) == btBoolean ? opToBool : opToInt, dst, src, nullptr, 0, 0, 0);
    else if (cls == typeClassFloat)
        tacAppend(opToFlt, dst, src, nullptr, 0, 0, 0);
}

static void tacLabelNow(SymbolRecord *label) {
    // The label is written at once, so the pending records must be emitted first to stay ahead of
    // it. tacLabel instead queues the label in its place among the records.
    tacFlush();
    asmqAddLabel(label);
}

static void tacLabel(SymbolRecord *label) {
    tacAppend(opLabel, nullptr, nullptr, nullptr, reinterpret_cast<intptr_t>(label), 0, 0);
}

static void tacGosubReturn(int32_t bytes) {
    tacFlush();
    asmqAddRet(bytes);
}

static void tacProcBegin(SymbolRecord *proc, SymbolRecord *initLabel) {
    // The pending records belong to the code before this procedure and are emitted before the
    // register classes are reset.
    tacFlush();
    tac.classes[0]->rcReset(tac.classes[0]);
    tac.classes[1]->rcReset(tac.classes[1]);
    x86ApiProcBodyBegin(proc, initLabel);
}

static void tacProcEnd(SymbolRecord *proc, SymbolRecord *initLabel, SymbolRecord *exitLabel) {
    // Has to come before the procedure is emitted: the flush can still add spill temporaries to
    // the frame, whose size is settled only when no record is left.
    tacFlush();
    x86ApiProcEmit(proc, int32_t(symtabProcPopBytes(proc)), initLabel, exitLabel);
}

static int32_t paramPosition(SymbolRecord *param) {
    // Without a parameter symbol, or with a symbol of another class, the position is 0.
    if (param == nullptr) return 0;
    if (param->symClass == scParam) return param->param.position;
    return 0;
}

static void tacPushArg(SymbolRecord *param, VirtualReg *arg, int64_t udtBytes, int32_t,
                       VirtualReg *reg) {
    if (reg != nullptr) {
        // A negative answer means that the argument has no register of its own; it then falls
        // through to the pushes below, although the caller offered a register vreg.
        int32_t r = x86ApiParamReg(tacClassOf(arg->dtype), arg->kind, paramPosition(param));
        if (r >= 0) {
            reg->reg = r;
            if (arg->kind == vrReg) reg->dtype = arg->dtype;
            tacAppend(opPush, arg, reg, nullptr, 0, 0, 0);
            return;
        }
    }
    if (udtBytes == 0)
        tacAppend(opPush, arg, nullptr, nullptr, 0, 0, 0);
    else
        tacAppend(opPushUdt, arg, nullptr, nullptr, 0, intptr_t(int32_t(udtBytes)), 0);
}

static void tacInlineAsm(AsmPiece *pieces) {
    std::string text;
    for (AsmPiece *p = pieces; p != nullptr; p = p->next) {
        if (p->kind == 0) {
            if (p->text != nullptr) text += p->text;
        } else if (p->sym != nullptr) {
            text += x86SymName(p->sym);
            // A symbol at offset 8 is written as its name followed by +8. For a negative offset,
            // to_string supplies the sign itself, so -4 gives the name followed by -4.
            if (p->sym->offset != 0) {
                if (p->sym->offset > 0) text += "+";
                text += std::to_string(p->sym->offset);
            }
        }
    }
    // The local string ends with this function, so the record gets a heap copy, which
    // tacFlushLiteral frees.
    tacAppend(opLitAsm, nullptr, nullptr, nullptr, reinterpret_cast<intptr_t>(strdup(text.c_str())), 0, 0);
}

static void tacComment(const char *text) {
    tacAppend(opLitComment, nullptr, nullptr, nullptr,
              reinterpret_cast<intptr_t>(strdup(text != nullptr ? text : "")), 0, 0);
}

static void tacBinaryOp(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result,
                        SymbolRecord *label) {
    // The label goes in ex1 and is read back only for comparisons; the other binary operations
    // ignore it.
    tacAppend(op, left, right, result, reinterpret_cast<intptr_t>(label), 0, 0);
}

static void tacUnaryOp(int32_t op, VirtualReg *operand, VirtualReg *result) {
    tacAppend(op, operand, nullptr, result, 0, 0, 0);
}

static void tacStore(VirtualReg *dst, VirtualReg *src) {
    tacAppend(opAssign, dst, src, nullptr, 0, 0, 0);
}

// The spill happens when the record is flushed, at its place among the others, not when this is
// called.
static void tacSpillAll() { tacAppend(opSpillRegs, nullptr, nullptr, nullptr, 0, 0, 0); }
static void tacLoad(VirtualReg *v) { tacAppend(opLoad, v, nullptr, nullptr, 0, 0, 0); }

static void tacLoadResult(VirtualReg *v, VirtualReg *result) {
    tacAppend(opLoadRes, v, nullptr, result, 0, 0, 0);
}

static void tacStackOp(int32_t op, VirtualReg *v, int32_t extra) {
    tacAppend(op, v, nullptr, nullptr, 0, extra, 0);
}

static void tacAddressOp(int32_t op, VirtualReg *v, VirtualReg *result) {
    tacAppend(op, v, nullptr, result, 0, 0, 0);
}

static void tacCall(SymbolRecord *proc, int32_t bytesToPop, VirtualReg *result, int32_t) {
    tacAppend(opCallFunct, nullptr, nullptr, result, reinterpret_cast<intptr_t>(proc), bytesToPop, 0);
}

static void tacCallIndirect(SymbolRecord *procType, VirtualReg *pointer, VirtualReg *result,
                            int32_t bytesToPop, int32_t) {
    tacAppend(opCallPtr, pointer, nullptr, result, reinterpret_cast<intptr_t>(procType), bytesToPop, 0);
}

static void tacStackAlign(int32_t bytes) {
    tacAppend(opStackAlign, nullptr, nullptr, nullptr, 0, bytes, 0);
}

static void tacJumpIndirect(VirtualReg *pointer) {
    tacAppend(opJumpPtr, pointer, nullptr, nullptr, 0, 0, 0);
}

static void tacBranch(int32_t op, SymbolRecord *label) {
    tacAppend(op, nullptr, nullptr, nullptr, reinterpret_cast<intptr_t>(label), 0, 0);
}

static void tacJumpTable(VirtualReg *, SymbolRecord *table, const int64_t *values,
                         SymbolRecord *const *labels, int32_t count, SymbolRecord *defaultLabel,
                         int64_t bias, int64_t span) {
    // The table is written immediately, after the pending records, so the caller's arrays of
    // values and labels are not kept in a record.
    tacFlush();
    asmqAddJumpTable(table, values, labels, count, defaultLabel, bias, span);
}

static void tacMemOp(int32_t op, VirtualReg *dst, VirtualReg *src, int64_t bytes) {
    // The count is stored as 32 bits, so it has to fit in an int32_t.
    tacAppend(op, dst, src, nullptr, 0, intptr_t(int32_t(bytes)), 0);
}

// Appends nothing; the table needs an entry here, but this backend does no work for it.
static void tacVarArgOp(int32_t, VirtualReg *, VirtualReg *, VirtualReg *) {}
// No batch reaches over a scope boundary, so a vreg made in one scope cannot be used in the next.
static void tacScopeBegin(SymbolRecord *) { tacFlush(); }
static void tacScopeEnd(SymbolRecord *) { tacFlush(); }
static void tacDeclareVar(SymbolRecord *) {}

static void tacDebugInfo(int32_t op, SymbolRecord *proc, intptr_t data, intptr_t extra) {
    tacAppend(op, nullptr, nullptr, nullptr, reinterpret_cast<intptr_t>(proc), data, extra);
}

static void tacVarInitBegin(SymbolRecord *sym) { x86DataVarBegin(sym); }
static void tacVarInitEnd(SymbolRecord *) {}

static uint32_t accessType(SymbolRecord *sym) {
    TypeWord type;
    SymbolRecord *subtype;
    symtabVarAccessType(sym, &type, &subtype);
    return type;
}

static void tacVarInitInt(SymbolRecord *sym, int64_t value) { x86DataInt(accessType(sym), value); }
static void tacVarInitFloat(SymbolRecord *sym, double value) { x86DataFloat(accessType(sym), value); }

static void tacVarInitAddress(SymbolRecord *, SymbolRecord *target, int64_t offset) {
    x86DataAddress(x86SymName(target), int32_t(offset));
}

// The length of the escape-coded text's first chars characters: an escape
// mark followed by a count of 1 to 3 digits, or by one letter, is one
// character.
template <typename Text> static size_t escapedPrefix(const Text &text, int64_t chars) {
    size_t at = 0;
    for (int64_t n = 0; n < chars && at < text.size(); n++) {
        if (int32_t(text[at]) == litEscapeMark && at + 1 < text.size()) {
            int32_t next = int32_t(text[at + 1]);
            // An escape mark followed by the count 2 and two digits takes four elements: the mark,
            // the count and the digits. Any other following value is a letter, and the escape
            // takes two.
            at += (next >= 1 && next <= 3) ? size_t(2 + next) : 2;
        } else {
            at++;
        }
    }
    // An escape cut short at the end of the text can carry the position past the end; the result
    // is limited to the text's length.
    return at < text.size() ? at : text.size();
}

static void tacVarInitString(int64_t capacity, const char *text, int64_t length) {
    // A string without capacity still gets one zero byte, so its symbol has storage.
    if (capacity == 0) {
        x86DataInt(btByte, 0);
        return;
    }
    std::string cut = text != nullptr ? text : "";
    if (length > capacity) {
        diagWarning(9, nullptr, 0, nullptr);
        // The capacity counts characters, not the elements of the coded text. Cutting at the plain
        // capacity could split an escape or drop characters that fit.
        cut.resize(escapedPrefix(cut, capacity));
        length = capacity;
    }
    x86DataZString(litToOctalEscapes(cut.c_str()));
    // The unused part of the capacity is skipped so that the data after it stays in place:
    // capacity 10 with length 4 skips 6 bytes.
    if (length < capacity) x86DataSkip(capacity - length);
}

static void tacVarInitWideString(int64_t capacity, const char *text, int64_t length) {
    int32_t wsize = symtabTypeRow(btWstring)->size;
    if (capacity == 0) {
        x86DataInt(uint32_t(core.activeTarget.wcharType), 0);
        return;
    }
    if (length > capacity) {
        diagWarning(9, nullptr, 0, nullptr);
        length = capacity;
    }
    const auto *wide = reinterpret_cast<const HostWChar *>(text != nullptr ? text : "");
    std::basic_string<HostWChar> cut(wide);
    // Runs even when the string fits; escapedPrefix then returns the whole length and nothing is
    // cut.
    cut.resize(escapedPrefix(cut, capacity));
    x86DataWString(wlitToOctalEscapes(cut.c_str()));
    // Lengths are in characters and the padding in bytes: capacity 10 and length 4 with 2-byte
    // characters skip 12 bytes.
    if (length < capacity) x86DataSkip((capacity - length) * wsize);
}

static void tacVarInitPad(int64_t bytes) { x86DataSkip(bytes); }
static void tacVarInitScopeBegin(SymbolRecord *, zqbool) {}
static void tacVarInitScopeEnd() {}
static void tacCtInfoBegin() { x86DataCtInfSection(); }
static void tacCtInfoString(const char *text) { x86DataCtInfText(text); }
static void tacCtInfoEnd() { x86DataBlankLine(); }

static void tacProcBeginLine(SymbolRecord *proc) { x86ApiProcOpen(proc); }
static void tacProcEndLine(SymbolRecord *proc) { x86ApiProcClose(proc); }

// The entries are matched to the members of IrBackendTable by position alone. Two neighbours with
// the same signature, such as tacScopeBegin and tacScopeEnd, could change places without a compile
// error, so the order must follow the struct.
extern const IrBackendTable tacOpTable = {
    tacInit,
    tacEnd,
    tacModuleBegin,
    tacModuleEnd,
    x86ApiGetOptionValue,
    tacSupportsOp,
    tacProcBeginLine,
    tacProcEndLine,
    x86ApiAllocParam,
    x86ApiAllocLocal,
    x86ApiFrameRegName,
    x86ApiScopeDebugOpen,
    x86ApiScopeDebugClose,
    x86ApiDeclareScopeStatics,
    tacConvert,
    tacLabelNow,
    tacLabel,
    tacGosubReturn,
    tacProcBegin,
    tacProcEnd,
    tacPushArg,
    tacInlineAsm,
    tacComment,
    tacBinaryOp,
    tacUnaryOp,
    tacStore,
    tacSpillAll,
    tacLoad,
    tacLoadResult,
    tacStackOp,
    tacAddressOp,
    tacCall,
    tacCallIndirect,
    tacStackAlign,
    tacJumpIndirect,
    tacBranch,
    tacJumpTable,
    tacMemOp,
    tacVarArgOp,
    tacScopeBegin,
    tacScopeEnd,
    tacDeclareVar,
    tacDebugInfo,
    tacVarInitBegin,
    tacVarInitEnd,
    tacVarInitInt,
    tacVarInitFloat,
    tacVarInitAddress,
    tacVarInitString,
    tacVarInitWideString,
    tacVarInitPad,
    tacVarInitScopeBegin,
    tacVarInitScopeEnd,
    tacCtInfoBegin,
    tacCtInfoString,
    tacCtInfoEnd,
    tacNewVregReg,
    tacNewVregImmInt,
    tacNewVregImmFloat,
    tacNewVregVar,
    tacNewVregIndexed,
    tacNewVregPointer,
    tacNewVregOffset,
    tacSetVregType,
    tacLastUseDistance,
    tacAssignRegister,
    tacSpillToTemp,
    tacFpuExchange,
};
