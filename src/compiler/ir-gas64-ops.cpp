// ir-gas64-ops: operand texts, loads and stores, the binary and unary
// operations, stores, results and address operations.
//
// A REG vreg of an integer type holds its value in the low bits of its
// register, as many as the type is wide; the bits above are whatever the
// last instruction left there. An operation works at the width of its
// operands' type, names its memory operands with their own size keyword
// and takes registers and immediates as they are; whatever reads a value
// at a greater width (a conversion, an address, an argument) widens it
// first, by the value's own type.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ast.h"
#include "ir-gas64.h"
#include "ir.h"
#include "symb-mangle.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

// ---- registers and widths ----

const char *gas64Reg(const char *reg64, int32_t size) {
    int32_t r = gas64RegIndex(reg64);
    return r < 0 ? reg64 : gas64RegName(r, size);
}

static void emit(const std::string &text) { gas64EmitLine(text); }

static int32_t sizeOf(const VirtualReg *v) { return gas64TypeSize(v->dtype, v->subtype); }

static std::string num(int64_t n) { return std::to_string(n); }

static const char *rn(int32_t reg, int32_t width) { return gas64RegName(reg, width); }

int32_t gas64Width(uint32_t dtype, SymbolRecord *subtype) {
    if (typePtrDepth(dtype) > 0) return 8;
    int32_t size = gas64TypeSize(dtype, subtype);
    return size == 1 || size == 2 || size == 4 ? size : 8;
}

static int32_t widthOf(const VirtualReg *v) { return gas64Width(v->dtype, v->subtype); }

static bool isSingle(uint32_t dtype) { return typeLow(dtype) == btSingle && typePtrDepth(dtype) == 0; }

static bool isBool(uint32_t dtype) { return typeLow(dtype) == btBoolean; }

// Unsigned 64-bit integers: converted to and from floating point through
// the signed range.
bool gas64IsUnsigned64(uint32_t dtype) {
    if (typePtrDepth(dtype) > 0) return false;
    uint32_t t = typeLow(dtype);
    return t == btUlongint || t == btUinteger;
}

static bool signedType(uint32_t dtype) { return !isBool(dtype) && gas64IsSigned(dtype); }

static bool fits32(int64_t n) { return n >= -2147483648LL && n <= 2147483647LL; }

// An immediate as the operand of an instruction of the given width: the
// value cut to the width, written signed so that the assembler takes it.
static int64_t immAt(int64_t value, int32_t width) {
    switch (width) {
    case 1: return int8_t(value);
    case 2: return int16_t(value);
    case 4: return int32_t(value);
    default: return value;
    }
}

// The value of an integer immediate as its type holds it, extended to 64
// bits by the type.
static int64_t immValue(const VirtualReg *v) {
    int64_t value = v->imm;
    if (gas64IsFloat(v->dtype)) {
        double d;
        std::memcpy(&d, &value, sizeof d);
        return int64_t(d);
    }
    if (isBool(v->dtype)) return value != 0 ? 1 : 0;
    int32_t w = widthOf(v);
    if (w == 8) return value;
    if (signedType(v->dtype)) return immAt(value, w);
    return w == 4 ? int64_t(uint32_t(value)) : w == 2 ? int64_t(uint16_t(value)) : int64_t(uint8_t(value));
}

void gas64WidenReg(int32_t reg, uint32_t dtype) {
    int32_t w = gas64Width(dtype, nullptr);
    if (w == 8) return;
    bool sign = signedType(dtype);
    if (w == 4)
        emit(sign ? std::string("movsxd ") + rn(reg, 8) + ", " + rn(reg, 4)
                  : std::string("mov ") + rn(reg, 4) + ", " + rn(reg, 4));
    else
        emit(std::string(sign ? "movsx " : "movzx ") + rn(reg, sign ? 8 : 4) + ", " + rn(reg, w));
}

// The line that loads a value of type dtype from the memory text m into the
// 64-bit register dst, extended by the type.
static std::string loadExtended(int32_t dst, const std::string &m, uint32_t dtype) {
    int32_t w = gas64Width(dtype, nullptr);
    bool sign = signedType(dtype);
    switch (w) {
    case 1:
    case 2:
        return std::string(sign ? "movsx " : "movzx ") + rn(dst, sign ? 8 : 4) + ", " + gas64SizeKeyword(w) + m;
    case 4:
        if (sign) return std::string("movsxd ") + rn(dst, 8) + ", dword ptr " + m;
        return std::string("mov ") + rn(dst, 4) + ", dword ptr " + m;
    default: return std::string("mov ") + rn(dst, 8) + ", qword ptr " + m;
    }
}

// ---- frame slots of structure vregs ----

int64_t gas64VregSlot(VirtualReg *v) {
    if (v->reg < 0) return gas64FrameAlloc(8, 8);
    size_t i = size_t(v->reg);
    if (gas64.vregSlots.size() <= i) gas64.vregSlots.resize(i + 1, 0);
    if (gas64.vregSlots[i] == 0) {
        int32_t size = sizeOf(v);
        // whole eight-byte words: a structure result is stored so
        gas64.vregSlots[i] = gas64FrameAlloc(size > 8 ? (size + 7) & ~7 : 8, size > 8 ? 16 : 8);
    }
    return gas64.vregSlots[i];
}

bool gas64InFrame(SymbolRecord *sym) { return sym != nullptr && gas64.frameSyms.count(sym) != 0; }

// Symbols another module or the program may define in a shared library are
// reached through the global offset table. The address of a procedure
// that is not private comes from there in a program too, so that it is
// the same address a shared library sees (the linker makes the load a lea
// when the procedure is the program's own).
bool gas64NeedsGot(SymbolRecord *sym) {
    if (sym == nullptr || gas64.targetOs != osLinux || gas64InFrame(sym)) return false;
    if (sym->symClass == scProc) return (sym->attrs & saPrivate) == 0;
    if (coreOptionGet(optOutputKind) != 2 /* dynamic library */ && coreOptionGet(optPic) == 0) return false;
    return (sym->attrs & (saCommon | saExtern | saPublic)) != 0;
}

// The base of a variable's address, without its offset.
static std::string symBase(SymbolRecord *sym) {
    if (gas64InFrame(sym)) return "rbp";
    return "rip+" + gas64SymName(sym);
}

// The memory operand [base+d], base one register, two parts joined by "+"
// ("rbp+r10", "rip+name") or nothing. An address holds a signed 32-bit
// displacement: a greater one goes into a scratch register that joins the
// address, taken while the registers of base are kept from the allocator.
// Two parts are first summed into a register of their own, or a register
// part added to the scratch, so that the operand never names three.
static std::string memAt(const std::string &base, int64_t d) {
    if (d >= INT32_MIN && d <= INT32_MAX) return "[" + (base.empty() ? num(d) : base + gas64Disp(d)) + "]";
    size_t plus = base.find('+');
    std::string first = base.substr(0, plus),
                second = plus == std::string::npos ? "" : base.substr(plus + 1);
    int32_t parts[2] = {gas64RegIndex(first.c_str()), gas64RegIndex(second.c_str())};
    int32_t saved[2] = {0, 0};
    for (int32_t i = 0; i < 2; i++) {
        if (parts[i] <= 0 || parts[i] >= kregRip) parts[i] = -1;
        if (parts[i] < 0) continue;
        saved[i] = gas64RegState[parts[i]];
        gas64RegState[parts[i]] = kregReserved;
    }
    int32_t t = gas64AllocReg(gas64NewTempNumber(), -1), sum = -1;
    if (!second.empty() && parts[1] < 0) {
        // a symbol part: its address is summed alone
        int32_t held = gas64RegState[t];
        gas64RegState[t] = kregReserved;
        sum = gas64AllocReg(gas64NewTempNumber(), -1);
        gas64RegState[t] = held;
    }
    for (int32_t i = 1; i >= 0; i--)
        if (parts[i] >= 0) gas64RegState[parts[i]] = saved[i];
    std::string tn = rn(t, 8);
    if (sum >= 0) {
        std::string sn = rn(sum, 8);
        emit("lea " + sn + ", [" + base + "]");
        emit("mov " + tn + ", " + num(d));
        return "[" + sn + "+" + tn + "]";
    }
    emit("mov " + tn + ", " + num(d));
    if (second.empty()) return "[" + (base.empty() ? tn : base + "+" + tn) + "]";
    emit("add " + tn + ", " + second);
    return "[" + first + "+" + tn + "]";
}

// A register holding the address of a symbol reached through the GOT.
static int32_t gotAddress(SymbolRecord *sym) {
    int32_t r = gas64AllocReg(gas64NewTempNumber(), -1);
    emit(std::string("mov ") + rn(r, 8) + ", qword ptr [rip+" + gas64SymName(sym) + "@GOTPCREL]");
    return r;
}

// The register holding an address part, widened to 64 bits: a held vreg's
// own register, else a temporary loaded with the value.
static int32_t addressReg(VirtualReg *v) {
    if (gas64InReg(v)) {
        int32_t r = gas64RealRegOf(v->reg);
        gas64WidenReg(r, v->dtype);
        return r;
    }
    int32_t r = gas64AllocReg(gas64NewTempNumber(), -1);
    gas64LoadInt(v, rn(r, 8));
    return r;
}

std::string gas64Disp(int64_t n) {
    if (n == 0) return "";
    return n > 0 ? "+" + num(n) : num(n);
}

std::string gas64MemText(VirtualReg *v, int64_t extra) {
    switch (v->kind) {
    case vrVar:
        if (gas64NeedsGot(v->sym)) return memAt(rn(gotAddress(v->sym), 8), v->offset + extra);
        return memAt(symBase(v->sym), v->offset + extra);
    case vrIdx: {
        int32_t ri = addressReg(v->index);
        std::string r = rn(ri, 8);
        if (v->sym == nullptr) return memAt(r, v->offset + extra);
        if (gas64InFrame(v->sym)) return memAt("rbp+" + r, v->offset + extra);
        // the index register stays put while the base register is taken
        int32_t held = gas64RegState[ri];
        gas64RegState[ri] = kregReserved;
        int32_t b;
        if (gas64NeedsGot(v->sym)) {
            b = gotAddress(v->sym);
        } else {
            b = gas64AllocReg(gas64NewTempNumber(), -1);
            emit(std::string("lea ") + rn(b, 8) + ", [rip+" + gas64SymName(v->sym) + "]");
        }
        gas64RegState[ri] = held;
        return memAt(std::string(rn(b, 8)) + "+" + r, v->offset + extra);
    }
    case vrPtr:
        if (v->index == nullptr) return memAt("", v->offset + extra);
        return memAt(rn(addressReg(v->index), 8), v->offset + extra);
    case vrReg:
        if (gas64InReg(v)) {
            // a held value asked for as memory goes to its slot
            int32_t r = gas64RealRegOf(v->reg);
            int64_t slot = gas64VregSlot(v);
            emit("mov qword ptr [rbp" + gas64Disp(slot) + "], " + rn(r, 8));
            return "[rbp" + gas64Disp(slot + extra) + "]";
        }
        return "[rbp" + gas64Disp(gas64VregSlot(v) + extra) + "]";
    default: gas64Fault("memory operand of kind " + num(v->kind)); return "[0]";
    }
}

// The address of a symbol, with an offset, into the 64-bit register named.
static void loadSymbolAddress(SymbolRecord *sym, int64_t offset, const std::string &r) {
    if (gas64NeedsGot(sym)) {
        emit("mov " + r + ", qword ptr [rip+" + gas64SymName(sym) + "@GOTPCREL]");
        if (offset != 0) emit("lea " + r + ", " + memAt(r, offset));
        return;
    }
    emit("lea " + r + ", " + memAt(symBase(sym), offset + (gas64InFrame(sym) ? sym->offset : 0)));
}

void gas64LoadAddress(VirtualReg *v, const char *reg) {
    if (v->kind == vrOfs || v->kind == vrImm) {
        gas64LoadInt(v, reg);
        return;
    }
    if (v->kind == vrVar && gas64NeedsGot(v->sym)) {
        loadSymbolAddress(v->sym, v->offset, reg);
        return;
    }
    emit(std::string("lea ") + reg + ", " + gas64MemText(v, 0));
}

void gas64LoadInt(VirtualReg *v, const char *reg) {
    if (v == nullptr) return;
    int32_t dst = gas64RegIndex(reg);
    std::string r = reg;
    switch (v->kind) {
    case vrImm: {
        int64_t value = immValue(v);
        if (value == 0) emit("xor " + std::string(gas64Reg(reg, 4)) + ", " + gas64Reg(reg, 4));
        else emit("mov " + r + ", " + num(value));
        return;
    }
    case vrOfs: loadSymbolAddress(v->sym, v->offset, r); return;
    case vrReg:
        if (gas64InReg(v)) {
            int32_t src = gas64RealRegOf(v->reg);
            int32_t w = widthOf(v);
            bool sign = signedType(v->dtype);
            if (w == 8) {
                if (src != dst) emit("mov " + r + ", " + rn(src, 8));
            } else if (w == 4) {
                emit(sign ? "movsxd " + r + ", " + rn(src, 4)
                          : std::string("mov ") + rn(dst, 4) + ", " + rn(src, 4));
            } else {
                emit(std::string(sign ? "movsx " : "movzx ") + rn(dst, sign ? 8 : 4) + ", " + rn(src, w));
            }
        } else {
            emit("mov " + r + ", qword ptr " + gas64MemText(v, 0));
        }
        return;
    default: break;
    }
    std::string m = gas64MemText(v, 0);
    emit(loadExtended(dst, m, typePtrDepth(v->dtype) > 0 ? uint32_t(btPointer) : v->dtype));
}

void gas64StoreInt(VirtualReg *dst, const char *reg) {
    if (dst == nullptr) return;
    if (dst->kind == vrReg) {
        if (gas64InReg(dst)) emit(std::string("mov ") + rn(gas64AllocReg(dst->reg, -1), 8) + ", " + reg);
        else emit("mov qword ptr " + gas64MemText(dst, 0) + ", " + reg);
        return;
    }
    int32_t size = sizeOf(dst);
    if (size > 8) size = 8;
    std::string m = gas64MemText(dst, 0);
    emit(std::string("mov ") + gas64SizeKeyword(size) + m + ", " + gas64Reg(reg, size));
}

// Converts the 64-bit integer in rax, of type dtype, into the XMM register,
// as a single or a double; an unsigned 64-bit value of 2^63 or more is
// halved with its lowest bit kept, converted and doubled.
static void intToXmm(const std::string &x, uint32_t dtype, bool single) {
    const char *cvt = single ? "cvtsi2ss " : "cvtsi2sd ";
    emit(std::string(single ? "xorps " : "xorpd ") + x + ", " + x);
    if (!gas64IsUnsigned64(dtype)) {
        emit(cvt + x + ", rax");
        return;
    }
    int32_t t = gas64AllocReg(gas64NewTempNumber(), -1);
    std::string high = symtabNewLabelName(), done = symtabNewLabelName();
    emit("test rax, rax");
    emit("js " + high);
    emit(cvt + x + ", rax");
    emit("jmp " + done);
    gas64EmitRaw(high + ":");
    emit(std::string("mov ") + rn(t, 8) + ", rax");
    emit(std::string("shr ") + rn(t, 8) + ", 1");
    emit("and eax, 1");
    emit(std::string("or rax, ") + rn(t, 8));
    emit(cvt + x + ", rax");
    emit(std::string(single ? "addss " : "addsd ") + x + ", " + x);
    gas64EmitRaw(done + ":");
    gas64RegState[t] = kregFree;
}

// Loads any numeric vreg into an XMM register as type 'as' (single or
// double).
static void loadXmm(VirtualReg *v, const std::string &x, uint32_t as) {
    bool single = isSingle(as);
    if (v->kind == vrImm) {
        double d;
        int64_t bits = v->imm;
        if (gas64IsFloat(v->dtype)) std::memcpy(&d, &bits, sizeof d);
        else if (gas64IsUnsigned64(v->dtype)) d = double(uint64_t(bits));
        else d = double(immValue(v));
        if (single) {
            float f = float(d);
            uint32_t b;
            std::memcpy(&b, &f, sizeof b);
            if (b == 0) {
                emit("xorps " + x + ", " + x);
                return;
            }
            emit("mov eax, " + num(int64_t(b)));
            emit("movd " + x + ", eax");
        } else {
            std::memcpy(&bits, &d, sizeof bits);
            if (bits == 0) {
                emit("xorpd " + x + ", " + x);
                return;
            }
            emit("mov rax, " + num(bits));
            emit("movq " + x + ", rax");
        }
        return;
    }
    if (!gas64IsFloat(v->dtype)) {
        gas64LoadInt(v, "rax");
        if (isBool(v->dtype)) emit("neg rax");
        intToXmm(x, v->dtype, single);
        return;
    }
    bool srcSingle = isSingle(v->dtype);
    if (gas64InReg(v)) {
        // a held float is its bits in a general register
        int32_t r = gas64RealRegOf(v->reg);
        emit(std::string(srcSingle ? "movd " : "movq ") + x + ", " + rn(r, srcSingle ? 4 : 8));
    } else {
        std::string m = gas64MemText(v, 0);
        emit(std::string(srcSingle ? "movss " : "movsd ") + x + ", " + (srcSingle ? "dword ptr " : "qword ptr ") + m);
    }
    if (srcSingle && !single) emit("cvtss2sd " + x + ", " + x);
    if (!srcSingle && single) emit("cvtsd2ss " + x + ", " + x);
}

void gas64LoadFloat(VirtualReg *v, const char *xmm, uint32_t as) { loadXmm(v, xmm, as); }

void gas64StoreFloat(VirtualReg *dst, const char *xmm) {
    if (dst == nullptr) return;
    bool single = isSingle(dst->dtype);
    if (gas64InReg(dst)) {
        int32_t r = gas64AllocReg(dst->reg, -1);
        emit(std::string(single ? "movd " : "movq ") + rn(r, single ? 4 : 8) + ", " + xmm);
        return;
    }
    std::string m = gas64MemText(dst, 0);
    emit(std::string(single ? "movss dword ptr " : "movsd qword ptr ") + m + ", " + xmm);
}

// The float in xmm0 into an integer register of type dtype, rounded to
// nearest; values of an unsigned 64-bit type from 2^63 up go through the
// signed range.
void gas64FloatToInt(int32_t reg, uint32_t dtype, bool single) {
    const char *cvt = single ? "cvtss2si " : "cvtsd2si ";
    if (isBool(dtype)) {
        emit(single ? "xorps xmm1, xmm1" : "xorpd xmm1, xmm1");
        emit(single ? "ucomiss xmm0, xmm1" : "ucomisd xmm0, xmm1");
        emit(std::string("setne ") + rn(reg, 1));
        emit("setp al");
        emit(std::string("or ") + rn(reg, 1) + ", al");
        return;
    }
    if (!gas64IsUnsigned64(dtype)) {
        emit(cvt + std::string(rn(reg, 8)) + ", xmm0");
        return;
    }
    std::string high = symtabNewLabelName(), done = symtabNewLabelName();
    if (single) emit("cvtss2sd xmm0, xmm0");
    emit("mov rax, 0x43E0000000000000");
    emit("movq xmm1, rax");
    emit("ucomisd xmm0, xmm1");
    emit("jae " + high);
    emit(std::string("cvtsd2si ") + rn(reg, 8) + ", xmm0");
    emit("jmp " + done);
    gas64EmitRaw(high + ":");
    emit("subsd xmm0, xmm1");
    emit(std::string("cvtsd2si ") + rn(reg, 8) + ", xmm0");
    emit(std::string("btc ") + rn(reg, 8) + ", 63");
    gas64EmitRaw(done + ":");
}

// ---- values computed where they are read ----

// An integer widened by a conversion, and a sum, difference, product or
// bitwise combination of such values, is not computed when the tree asks
// for it but when its one reader does, at the width that reader needs: a
// LONG widened to INTEGER, incremented and stored back into a LONG is
// worked on in 32 bits, and a comparison of a widened value with a
// constant that fits reads the variable itself. Memory is read later than
// the tree's order only across operations that write nothing: every
// operation that writes memory, calls or jumps has the values it does not
// read itself computed first. An operation computes the pending values its
// operands stand on before it holds any register of its own (gas64Settle),
// so a value computed late nests no holds: however deep the expression,
// only the registers of the operation at hand are held, and every other
// value can go to its slot.
struct Pending {
    bool widen;    // a conversion of a (VAR or REG) into the type; else op of a and b
    int32_t op;
    uint32_t dtype; // the value's type
    VirtualReg a, b;
    int32_t depth;  // pending values stacked under this one, itself included
};

// Deeper expressions are computed as they come, so that computing one
// later never nests deeper than this.
constexpr int32_t maxPendingDepth = 32;

static struct {
    std::unordered_map<int32_t, Pending> of; // by REG number
    std::vector<int32_t> order;
} pending;

static bool isPending(const VirtualReg *v) {
    return v != nullptr && v->kind == vrReg && v->reg >= 0 && pending.of.count(v->reg) != 0;
}

static int32_t pendingDepth(const VirtualReg *v) { return isPending(v) ? pending.of.at(v->reg).depth : 0; }

bool gas64HasPending(int32_t vreg) { return pending.of.count(vreg) != 0; }

void gas64PendingReset() {
    pending.of.clear();
    pending.order.clear();
}

static uint32_t intTypeOfWidth(int32_t width, bool sign) {
    switch (width) {
    case 1: return sign ? btByte : btUbyte;
    case 2: return sign ? btShort : btUshort;
    case 4: return sign ? btLong : btUlong;
    default: return sign ? btLongint : btUlongint;
    }
}

// A source a value may be widened from without computing it: a variable,
// or a register value (itself perhaps not computed yet).
static bool plainSource(const VirtualReg *v) {
    if (v->kind == vrVar) return typeLow(v->dtype) != btStruct;
    if (v->kind == vrReg) return gas64InReg(v) || isPending(v);
    return false;
}

bool gas64DeferWiden(VirtualReg *dst, VirtualReg *src) {
    if (!plainSource(src) || gas64IsFloat(src->dtype) || gas64IsFloat(dst->dtype)) return false;
    if (isBool(src->dtype) || isBool(dst->dtype) || widthOf(dst) <= widthOf(src)) return false;
    int32_t depth = pendingDepth(src) + 1;
    if (depth > maxPendingDepth) return false;
    pending.of[dst->reg] = {true, 0, dst->dtype, *src, {}, depth};
    pending.order.push_back(dst->reg);
    return true;
}

static bool deferBop(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result) {
    switch (op) {
    case opAdd:
    case opSub:
    case opMul:
    case opAnd:
    case opOr:
    case opXor: break;
    default: return false;
    }
    if (!isPending(left) && !isPending(right)) return false;
    for (VirtualReg *v : {left, right})
        if (v->kind != vrImm && !plainSource(v)) return false;
    if (isBool(result->dtype) || widthOf(result) != widthOf(left)) return false;
    int32_t depth = std::max(pendingDepth(left), pendingDepth(right)) + 1;
    if (depth > maxPendingDepth) return false;
    pending.of[result->reg] = {false, op, result->dtype, *left, *right, depth};
    pending.order.push_back(result->reg);
    return true;
}

static void intBop(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result, SymbolRecord *label,
                   int32_t width);

// Computes a pending value at the width its reader asks for into a
// register; the vreg is an ordinary one from then on (its bits above that
// width are no part of it, and its one reader does not look at them).
static void materialize(int32_t vreg, int32_t width) {
    auto found = pending.of.find(vreg);
    if (found == pending.of.end()) return;
    Pending p = found->second;
    pending.of.erase(found);
    VirtualReg v{};
    v.kind = vrReg;
    v.reg = vreg;
    v.dtype = p.dtype;
    if (width > widthOf(&v)) width = widthOf(&v);
    if (p.widen) {
        VirtualReg dst = v;
        if (width <= widthOf(&p.a)) dst.dtype = intTypeOfWidth(width, signedType(p.a.dtype));
        gas64ConvertNow(&dst, &p.a);
        return;
    }
    intBop(p.op, &p.a, &p.b, &v, nullptr, width);
}

void gas64MaterializePending(int32_t vreg) {
    auto found = pending.of.find(vreg);
    if (found == pending.of.end()) return;
    VirtualReg v{};
    v.dtype = found->second.dtype;
    materialize(vreg, widthOf(&v));
}

// Whether the operand of a pending value is read as the low bits of the
// variable it widens, with no register (gas64Operand's memory form).
static bool readsWidenedVar(const VirtualReg *v, int32_t width) {
    const Pending &p = pending.of.at(v->reg);
    return p.widen && p.a.kind == vrVar && width <= widthOf(&p.a);
}

void gas64Settle(VirtualReg *v, int32_t width) {
    if (v == nullptr) return;
    if (v->kind == vrIdx || v->kind == vrPtr) {
        if (isPending(v->index)) materialize(v->index->reg, 8);
        return;
    }
    if (isPending(v) && !readsWidenedVar(v, width)) materialize(v->reg, width);
}

// The pending values an operand stands on, itself included.
static void collectPending(const VirtualReg *v, std::vector<int32_t> &into) {
    if (v == nullptr) return;
    if (v->kind == vrIdx || v->kind == vrPtr) {
        collectPending(v->index, into);
        return;
    }
    if (!isPending(v)) return;
    into.push_back(v->reg);
    const Pending &p = pending.of[v->reg];
    collectPending(&p.a, into);
    if (!p.widen) collectPending(&p.b, into);
}

// Whether a pending value reads memory (a variable among its sources).
static bool readsMemory(int32_t vreg) {
    auto found = pending.of.find(vreg);
    if (found == pending.of.end()) return false;
    const Pending &p = found->second;
    for (const VirtualReg *v : {&p.a, &p.b}) {
        if (p.widen && v == &p.b) break;
        if (v->kind == vrVar) return true;
        if (v->kind == vrReg && readsMemory(v->reg)) return true;
    }
    return false;
}

void gas64FlushPendingReads() {
    std::vector<int32_t> order;
    order.swap(pending.order);
    for (int32_t n : order) {
        if (pending.of.count(n) == 0) continue;
        if (readsMemory(n)) gas64MaterializePending(n);
        else pending.order.push_back(n);
    }
}

void gas64FlushPending(const VirtualReg *keep1, const VirtualReg *keep2) {
    if (pending.of.empty()) {
        pending.order.clear();
        return;
    }
    std::vector<int32_t> kept;
    collectPending(keep1, kept);
    collectPending(keep2, kept);
    std::vector<int32_t> order;
    order.swap(pending.order);
    for (int32_t n : order) {
        bool keep = false;
        for (int32_t k : kept) keep = keep || k == n;
        if (keep) pending.order.push_back(n);
        else gas64MaterializePending(n);
    }
}

// The width and signedness at which a comparison of two values widened
// from a narrower type (or such a value and a constant of that type's
// range) gives the same answer; 0 when there is none. An ordering of
// sign-extended values taken as unsigned has no narrower form.
static int32_t narrowCompare(const VirtualReg *a, const VirtualReg *b, int32_t op, bool compareSigned,
                             bool *sign) {
    auto source = [](const VirtualReg *v, int32_t *w, bool *s) {
        if (!isPending(v)) return false;
        const Pending &p = pending.of.at(v->reg);
        if (!p.widen) return false;
        *w = widthOf(&p.a);
        *s = signedType(p.a.dtype);
        return true;
    };
    auto fits = [](const VirtualReg *v, int32_t w, bool s) {
        if (v->kind != vrImm || gas64IsFloat(v->dtype)) return false;
        int64_t n = immValue(v);
        if (w == 8) return true;
        int64_t bits = 8 * w;
        return s ? n >= -(int64_t(1) << (bits - 1)) && n < (int64_t(1) << (bits - 1))
                 : n >= 0 && n < (int64_t(1) << bits);
    };
    int32_t wa = 0, wb = 0;
    bool sa = false, sb = false;
    if (!source(a, &wa, &sa)) return 0;
    if (source(b, &wb, &sb)) {
        if (wa != wb || sa != sb) return 0;
    } else if (!fits(b, wa, sa)) {
        return 0;
    }
    if (sa && !compareSigned && op != opEq && op != opNe) return 0;
    *sign = sa;
    return wa;
}

// ---- operands ----

// The registers an operation reads: reserved while its lines are written,
// so that no allocation takes them and no line's scan releases them, and
// given back when it ends, their values used up; a register that goes on
// holding a value is kept.
struct OpRegs {
    int32_t mask = 0;
    int32_t saved[16];
    void hold(int32_t r) {
        if (r <= 0 || r >= 16 || gas64RegState[r] < 0) return;
        saved[r] = gas64RegState[r];
        gas64RegState[r] = kregReserved;
        mask |= 1 << r;
    }
    // the registers hold their values again, not used up
    void restore() {
        for (int32_t r = 0; r < 16; r++)
            if ((mask & (1 << r)) && gas64RegState[r] == kregReserved) gas64RegState[r] = saved[r];
        mask = 0;
    }
    void hold(const Gas64Operand &o) {
        if (o.kind == Gas64Operand::inReg) {
            hold(o.reg);
            return;
        }
        if (o.kind != Gas64Operand::inMem) return;
        for (int32_t r = 1; r < 16; r++)
            if (r != kregRbp && r != kregRsp && gas64TextNamesReg(o.text, r)) hold(r);
    }
    // the register now holds vreg
    void keep(int32_t r, int32_t vreg) {
        if (r < 0 || r >= 16) return; // the placeholder of a fault
        mask &= ~(1 << r);
        gas64RegState[r] = vreg;
    }
    void release() {
        for (int32_t r = 0; r < 16; r++)
            if ((mask & (1 << r)) && gas64RegState[r] == kregReserved) gas64RegState[r] = kregFree;
        mask = 0;
    }
    ~OpRegs() { release(); }
};

Gas64Operand gas64Operand(VirtualReg *v, int32_t width) {
    Gas64Operand o;
    if (isPending(v)) {
        if (readsWidenedVar(v, width)) {
            // the low bits of a widened variable are the variable's own
            VirtualReg src = pending.of.at(v->reg).a;
            pending.of.erase(v->reg);
            o.kind = Gas64Operand::inMem;
            o.text = gas64MemText(&src, 0);
            return o;
        }
        materialize(v->reg, width);
    }
    switch (v->kind) {
    case vrImm:
        o.kind = Gas64Operand::isImm;
        o.imm = immValue(v);
        if (gas64IsFloat(v->dtype)) {
            // the bits of the value at the width asked for
            double d;
            std::memcpy(&d, &v->imm, sizeof d);
            if (width == 4) {
                float f = float(d);
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                o.imm = int32_t(bits);
            } else {
                o.imm = v->imm;
            }
        }
        o.text = num(o.imm);
        return o;
    case vrReg:
        if (gas64InReg(v)) {
            o.kind = Gas64Operand::inReg;
            o.reg = gas64RealRegOf(v->reg);
            if (widthOf(v) < width) gas64WidenReg(o.reg, v->dtype);
            o.text = rn(o.reg, width);
            return o;
        }
        break;
    case vrOfs: {
        o.kind = Gas64Operand::inReg;
        o.reg = gas64AllocReg(gas64NewTempNumber(), -1);
        o.temp = true;
        loadSymbolAddress(v->sym, v->offset, rn(o.reg, 8));
        o.text = rn(o.reg, width);
        return o;
    }
    default: break;
    }
    if (widthOf(v) < width) {
        // a narrower memory operand: its value widened in a register
        o.kind = Gas64Operand::inReg;
        o.reg = gas64AllocReg(gas64NewTempNumber(), -1);
        o.temp = true;
        gas64LoadInt(v, rn(o.reg, 8));
        o.text = rn(o.reg, width);
        return o;
    }
    o.kind = Gas64Operand::inMem;
    o.text = gas64MemText(v, 0);
    return o;
}

// The operand as an instruction of the given width writes it.
static std::string opText(const Gas64Operand &o, int32_t width) {
    switch (o.kind) {
    case Gas64Operand::inMem: return gas64SizeKeyword(width) + o.text;
    case Gas64Operand::isImm: return num(immAt(o.imm, width));
    default: return rn(o.reg, width);
    }
}

// Loads an operand into register r at the width: the bits above are those
// of a widening load.
static void loadInto(int32_t r, const Gas64Operand &o, int32_t width, bool sign) {
    switch (o.kind) {
    case Gas64Operand::isImm: {
        int64_t value = immAt(o.imm, width);
        if (value == 0) emit(std::string("xor ") + rn(r, 4) + ", " + rn(r, 4));
        else emit(std::string("mov ") + rn(r, width == 8 ? 8 : 4) + ", " + num(width == 8 ? value : int32_t(value)));
        return;
    }
    case Gas64Operand::inMem:
        if (width >= 4) emit(std::string("mov ") + rn(r, width) + ", " + opText(o, width));
        else emit(std::string(sign ? "movsx " : "movzx ") + rn(r, 4) + ", " + opText(o, width));
        return;
    default:
        if (o.reg != r) emit(std::string("mov ") + rn(r, width < 4 ? 4 : width) + ", " + rn(o.reg, width < 4 ? 4 : width));
        return;
    }
}

// A second operand an instruction can take: a register, a memory operand
// when the first is none, an immediate of 32 bits (through rax otherwise).
static std::string sourceText(const Gas64Operand &o, int32_t width, bool firstIsMem) {
    if (o.kind == Gas64Operand::isImm && width == 8 && !fits32(o.imm)) {
        emit("mov rax, " + num(o.imm));
        return "rax";
    }
    if (o.kind == Gas64Operand::inMem && firstIsMem) {
        emit(std::string(width < 4 ? "movzx eax, " : "mov ") + (width < 4 ? "" : rn(kregRax, width) + std::string(", ")) +
             opText(o, width));
        return rn(kregRax, width);
    }
    return opText(o, width);
}

// ---- binary operations ----

static const char *condition(int32_t op, bool sign) {
    switch (op) {
    case opEq: return "e";
    case opNe: return "ne";
    case opGt: return sign ? "g" : "a";
    case opGe: return sign ? "ge" : "ae";
    case opLt: return sign ? "l" : "b";
    case opLe: return sign ? "le" : "be";
    default: return "e";
    }
}

// The condition that holds with the operands swapped.
static int32_t swappedCompare(int32_t op) {
    switch (op) {
    case opGt: return opLt;
    case opGe: return opLe;
    case opLt: return opGt;
    case opLe: return opGe;
    default: return op;
    }
}

static bool isCompare(int32_t op) {
    return op == opEq || op == opNe || op == opGt || op == opGe || op == opLt || op == opLe;
}

// The value of the last binary operation, for a branch on it (JNE and
// JEQ): a register value, perhaps still pending, or the memory an
// operation worked on in place. Other values may be computed between the
// operation and the branch, so the branch tests the value itself.
static struct {
    bool valid = false;
    VirtualReg value;
} flagValue;

static void markResult(VirtualReg *result, int32_t r, int32_t) {
    gas64RegState[r] = result->reg;
    gas64.usedRegMask |= 1 << r;
    gas64SetResultReg(result, r);
}

static void noteFlagValue(const VirtualReg *v) {
    flagValue.valid = v != nullptr && (v->kind == vrReg || v->kind == vrVar);
    if (flagValue.valid) flagValue.value = *v;
}

const VirtualReg *gas64FlagValue() { return flagValue.valid ? &flagValue.value : nullptr; }

bool gas64TestFlagValue() {
    if (!flagValue.valid) return false;
    flagValue.valid = false;
    VirtualReg v = flagValue.value;
    int32_t w = widthOf(&v);
    gas64Settle(&v, w);
    Gas64Operand o = gas64Operand(&v, w);
    switch (o.kind) {
    case Gas64Operand::inReg:
        emit(std::string("test ") + rn(o.reg, w) + ", " + rn(o.reg, w));
        gas64RegState[o.reg] = kregFree;
        break;
    case Gas64Operand::inMem: emit("cmp " + opText(o, w) + ", 0"); break;
    default:
        emit(std::string("mov rax, ") + num(o.imm));
        emit("test rax, rax");
        break;
    }
    return true;
}

// rcx or rdx emptied for an operation that needs it: a value there moves
// to another register; the register stays reserved until the end.
struct FixedReg {
    int32_t reg;
    explicit FixedReg(int32_t r) : reg(r) {
        gas64EvacuateReg(r, -1);
        gas64RegState[r] = kregReserved;
        gas64.usedRegMask |= 1 << r;
    }
    ~FixedReg() {
        if (gas64RegState[reg] == kregReserved) gas64RegState[reg] = kregFree;
    }
};

static void shiftLines(int32_t op, const std::string &target, const Gas64Operand &count, bool sign) {
    const char *mnem = op == opShl ? "shl " : sign ? "sar " : "shr ";
    if (count.kind == Gas64Operand::isImm) {
        emit(mnem + target + ", " + num(count.imm & 255));
        return;
    }
    if (count.kind == Gas64Operand::inMem) emit("mov ecx, " + opText(count, 4));
    else if (count.reg != kregRcx) emit(std::string("mov ecx, ") + rn(count.reg, 4));
    emit(mnem + target + ", cl");
}

// What a signed division knows of its divisor being -1.
enum MinusOneDivisor { divisorNotMinusOne, divisorMinusOne, divisorMaybeMinusOne };

// Integer division: the dividend in rax, the quotient left in rax and the
// remainder in rdx, which the caller has emptied. A signed division by -1
// does not reach idiv, which would fault on the smallest dividend: the
// quotient is the negated dividend (wrapping), the remainder 0. Narrower
// operands are divided in 32 bits, where their smallest value has room.
static void divideLines(const Gas64Operand &divisor, int32_t width, bool sign, bool isMod,
                        MinusOneDivisor minusOne) {
    int32_t w = width < 4 ? 4 : width;
    std::string d = divisor.kind == Gas64Operand::inMem && width == w ? opText(divisor, w) : rn(divisor.reg, w);
    if (!sign || width < 4) minusOne = divisorNotMinusOne;
    std::string byMinusOne = isMod ? "xor edx, edx" : std::string("neg ") + rn(kregRax, w);
    if (minusOne == divisorMinusOne) {
        emit(byMinusOne);
        return;
    }
    std::string special, done;
    if (minusOne == divisorMaybeMinusOne) {
        special = symtabNewLabelName();
        done = symtabNewLabelName();
        emit("cmp " + d + ", -1");
        emit("je " + special);
    }
    if (sign) emit(w == 8 ? "cqo" : "cdq");
    else emit("xor edx, edx");
    emit(std::string(sign ? "idiv " : "div ") + d);
    if (minusOne == divisorMaybeMinusOne) {
        emit("jmp " + done);
        gas64EmitRaw(special + ":");
        emit(byMinusOne);
        gas64EmitRaw(done + ":");
    }
}

static void intBop(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result, SymbolRecord *label,
                   int32_t width) {
    VirtualReg *typed = left->kind == vrImm && right->kind != vrImm ? right : left;
    int32_t w = width != 0 ? width : widthOf(typed);
    bool sign = gas64IsSigned(typed->dtype);
    if (isCompare(op)) {
        bool narrowSign;
        int32_t narrow = narrowCompare(left, right, op, sign, &narrowSign);
        if (narrow == 0) narrow = narrowCompare(right, left, op, sign, &narrowSign);
        if (narrow != 0 && narrow < w) {
            w = narrow;
            sign = narrowSign;
        }
    }
    bool shift = op == opShl || op == opShr;
    bool divide = op == opIntDiv || op == opMod;
    if (op == opMul && w == 1) w = 4; // no byte form; the low byte of the product is the same
    gas64Settle(left, w);
    gas64Settle(right, shift ? widthOf(right) : w);
    std::unique_ptr<FixedReg> fixed;
    if (shift && right->kind != vrImm) fixed = std::make_unique<FixedReg>(kregRcx);
    if (divide) fixed = std::make_unique<FixedReg>(kregRdx);

    if (isCompare(op)) {
        OpRegs regs;
        Gas64Operand a = gas64Operand(left, w);
        regs.hold(a);
        Gas64Operand b = gas64Operand(right, w);
        regs.hold(b);
        if (a.kind == Gas64Operand::isImm) {
            std::swap(a, b);
            op = swappedCompare(op);
        }
        std::string first = opText(a, w);
        std::string second = sourceText(b, w, a.kind == Gas64Operand::inMem);
        if (a.kind == Gas64Operand::isImm) {
            // two immediates
            emit(std::string("mov ") + rn(kregRax, w == 8 ? 8 : 4) + ", " + num(immAt(a.imm, w)));
            first = rn(kregRax, w);
        }
        if (a.kind == Gas64Operand::inReg && b.kind == Gas64Operand::isImm && immAt(b.imm, w) == 0)
            emit("test " + first + ", " + first);
        else
            emit("cmp " + first + ", " + second);
        regs.release();
        if (label != nullptr) {
            if (left->kind == vrReg && a.kind == Gas64Operand::inReg) {
                gas64.heldReg = a.reg;
                gas64.heldVreg = left->reg;
                gas64.heldLines = 2;
            }
            gas64MarkBranchRegs(label);
            emit(std::string("j") + condition(op, sign) + " " + gas64LabelName(label));
            return;
        }
        int32_t r = gas64AllocReg(result->reg, -1);
        emit(std::string("set") + condition(op, sign) + " al");
        emit(std::string("movzx ") + rn(r, 4) + ", al");
        if (!isBool(result->dtype)) emit(std::string("neg ") + rn(r, 8));
        markResult(result, r, widthOf(result));
        return;
    }

    OpRegs regs;
    Gas64Operand a = gas64Operand(left, w);
    regs.hold(a);
    MinusOneDivisor minusOne = divisorMaybeMinusOne;
    if (right->kind == vrImm)
        minusOne = immAt(immValue(right), w) == -1 ? divisorMinusOne : divisorNotMinusOne;
    Gas64Operand b = gas64Operand(right, shift ? widthOf(right) : w);
    regs.hold(b);
    if (divide && b.kind != Gas64Operand::inReg && !(b.kind == Gas64Operand::inMem && w >= 4)) {
        // the divisor in a register of its own
        int32_t t = gas64AllocReg(gas64NewTempNumber(), -1);
        regs.hold(t);
        loadInto(t, b, w, sign);
        if (w < 4) gas64WidenReg(t, typed->dtype);
        b.kind = Gas64Operand::inReg;
        b.reg = t;
    } else if (divide && w < 4) {
        gas64WidenReg(b.reg, typed->dtype);
    }

    bool inPlace = result == nullptr;
    bool commutes = op == opAdd || op == opMul || op == opAnd || op == opOr || op == opXor;
    auto ownsReg = [](const Gas64Operand &o, const VirtualReg *v) {
        return o.kind == Gas64Operand::inReg && (v->kind == vrReg || o.temp);
    };
    if (!inPlace && commutes && !ownsReg(a, left) && ownsReg(b, right)) {
        // worked on in the register the right operand already holds
        std::swap(a, b);
        std::swap(left, right);
    }
    bool memTarget = inPlace && a.kind == Gas64Operand::inMem;
    int32_t r = -1;
    if (!memTarget) {
        if (a.kind == Gas64Operand::inReg && (left->kind == vrReg || a.temp)) {
            r = a.reg;
        } else if (inPlace) {
            gas64Fault("in-place operation on an immediate");
            return;
        } else {
            r = gas64AllocReg(result->reg, -1);
            regs.hold(r);
            // a dividend goes straight to rax
            if (divide) loadInto(kregRax, a, w, sign);
            else loadInto(r, a, w, sign);
        }
    }
    bool dividendInRax = divide && !memTarget && !(a.kind == Gas64Operand::inReg && r == a.reg);
    // the target of the instructions: the memory itself or the register
    std::string target = memTarget ? opText(a, w) : rn(r, w);

    auto finish = [&]() {
        if (memTarget) return;
        if (inPlace) regs.keep(r, left->reg);
        else {
            regs.keep(r, result->reg);
            markResult(result, r, w);
        }
    };

    switch (op) {
    case opAdd:
    case opSub: {
        bool one = b.kind == Gas64Operand::isImm && (b.imm == 1 || b.imm == -1);
        if (one) {
            bool up = (op == opAdd) == (b.imm == 1);
            emit(std::string(up ? "inc " : "dec ") + target);
        } else {
            emit(std::string(op == opAdd ? "add " : "sub ") + target + ", " + sourceText(b, w, memTarget));
        }
        break;
    }
    case opAnd:
    case opOr:
    case opXor: {
        const char *mnem = op == opAnd ? "and " : op == opOr ? "or " : "xor ";
        emit(mnem + target + ", " + sourceText(b, w, memTarget));
        break;
    }
    case opEqv:
    case opImp:
    case opMul: {
        // done in a register: a memory target is loaded and stored back
        std::string work = target;
        int32_t t = -1;
        if (memTarget) {
            t = gas64AllocReg(gas64NewTempNumber(), -1);
            regs.hold(t);
            loadInto(t, a, w, sign);
            work = rn(t, w);
        }
        if (op == opMul) {
            emit("imul " + work + ", " + sourceText(b, w, false));
        } else {
            if (op == opEqv) emit("xor " + work + ", " + sourceText(b, w, false));
            emit(isBool(left->dtype) ? "xor " + work + ", 1" : "not " + work);
            if (op == opImp) emit("or " + work + ", " + sourceText(b, w, false));
        }
        if (memTarget) emit("mov " + target + ", " + rn(t, w));
        break;
    }
    case opShl:
    case opShr: shiftLines(op, target, b, sign); break;
    case opIntDiv:
    case opMod: {
        int32_t wide = w < 4 ? 4 : w;
        if (memTarget) {
            if (w < 4) emit(loadExtended(kregRax, a.text, typed->dtype));
            else emit(std::string("mov ") + rn(kregRax, w) + ", " + target);
        } else if (!dividendInRax) {
            if (w < 4) gas64WidenReg(r, typed->dtype);
            emit(std::string("mov ") + rn(kregRax, wide) + ", " + rn(r, wide));
        }
        divideLines(b, w, sign, op == opMod, minusOne);
        const char *from = rn(op == opMod ? kregRdx : kregRax, w);
        if (memTarget) emit("mov " + target + ", " + from);
        else emit(std::string("mov ") + rn(r, wide) + ", " + rn(op == opMod ? kregRdx : kregRax, wide));
        break;
    }
    default:
        gas64Fault(std::string("op int needs to be coded : ") + astOpName(op));
        break;
    }
    finish();
}

static void storeFloatResult(VirtualReg *dst, bool single);

static void floatBop(int32_t op, VirtualReg *a, VirtualReg *b, VirtualReg *dst, SymbolRecord *label) {
    uint32_t t = isCompare(op) || label != nullptr ? a->dtype : dst->dtype;
    if (!gas64IsFloat(t)) t = gas64IsFloat(b->dtype) ? b->dtype : uint32_t(btDouble);
    if (a->kind == vrImm && b->kind != vrImm && gas64IsFloat(b->dtype)) t = b->dtype;
    if (!gas64IsFloat(t) || typePtrDepth(t) > 0) t = btDouble;
    if (op == opPow || op == opAtan2) t = btDouble;
    bool single = isSingle(t);
    {
        OpRegs regs;
        // the operands are read in turn; neither load allocates
        if (gas64InReg(b)) regs.hold(gas64RealRegOf(b->reg));
        loadXmm(a, "xmm0", t);
        regs.restore();
        loadXmm(b, "xmm1", t);
    }
    if (isCompare(op)) {
        // NaN compares unequal: parity joins the flags of eq and ne
        bool swap = op == opLt || op == opLe;
        int32_t sop = swap ? swappedCompare(op) : op;
        const char *cc = condition(sop, false);
        int32_t r = label == nullptr ? gas64AllocReg(dst->reg, -1) : -1;
        emit(std::string(single ? "ucomiss " : "ucomisd ") + (swap ? "xmm1, xmm0" : "xmm0, xmm1"));
        if (label != nullptr) {
            gas64MarkBranchRegs(label);
            std::string name = gas64LabelName(label);
            if (op == opEq) {
                std::string skip = symtabNewLabelName();
                emit("jp " + skip);
                emit("je " + name);
                gas64EmitRaw(skip + ":");
            } else if (op == opNe) {
                emit("jp " + name);
                emit("jne " + name);
            } else {
                emit(std::string("j") + cc + " " + name);
            }
            return;
        }
        emit(std::string("set") + cc + " al");
        if (op == opEq) {
            emit(std::string("setnp ") + rn(r, 1));
            emit(std::string("and al, ") + rn(r, 1));
        } else if (op == opNe) {
            emit(std::string("setp ") + rn(r, 1));
            emit(std::string("or al, ") + rn(r, 1));
        }
        emit(std::string("movzx ") + rn(r, 4) + ", al");
        if (!isBool(dst->dtype)) emit(std::string("neg ") + rn(r, 8));
        markResult(dst, r, widthOf(dst));
        return;
    }
    switch (op) {
    case opAdd: emit(std::string(single ? "addss" : "addsd") + " xmm0, xmm1"); break;
    case opSub: emit(std::string(single ? "subss" : "subsd") + " xmm0, xmm1"); break;
    case opMul: emit(std::string(single ? "mulss" : "mulsd") + " xmm0, xmm1"); break;
    case opDiv: emit(std::string(single ? "divss" : "divsd") + " xmm0, xmm1"); break;
    case opPow: gas64CallHelper("pow"); break;
    case opAtan2: gas64CallHelper("atan2"); break;
    default: gas64Fault(std::string("in bop float needs to be coded : ") + astOpName(op)); break;
    }
    storeFloatResult(dst, single);
}

// The float in xmm0 (single when single is set) stored into the
// destination, converted to its type.
static void storeFloatResult(VirtualReg *dst, bool single) {
    if (gas64IsFloat(dst->dtype)) {
        if (isSingle(dst->dtype) && !single) emit("cvtsd2ss xmm0, xmm0");
        if (!isSingle(dst->dtype) && single) emit("cvtss2sd xmm0, xmm0");
        gas64StoreFloat(dst, "xmm0");
        return;
    }
    if (gas64InReg(dst)) {
        int32_t r = gas64AllocReg(dst->reg, -1);
        gas64FloatToInt(r, dst->dtype, single);
        return;
    }
    gas64FloatToInt(kregRax, dst->dtype, single);
    gas64StoreInt(dst, "rax");
}

void gas64EmitBop(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result, SymbolRecord *label) {
    if (left == nullptr || right == nullptr) return;
    VirtualReg *dst = result != nullptr ? result : left;
    noteFlagValue(label == nullptr ? dst : nullptr);
    if (result == nullptr && label == nullptr && isCompare(op)) {
        // a comparison is never made in place: its value becomes a register
        // of its own, which the operand record then stands for
        VirtualReg *fresh = irNewVregReg(left->dtype, left->subtype);
        VirtualReg saved = *left;
        gas64EmitBop(op, &saved, right, fresh, nullptr);
        *left = *fresh;
        return;
    }
    bool flt = gas64IsFloat(left->dtype) || gas64IsFloat(right->dtype) ||
               (label == nullptr && !isCompare(op) && gas64IsFloat(dst->dtype)) || op == opPow ||
               op == opAtan2 || op == opDiv;
    if (flt) {
        if (label != nullptr || op == opPow || op == opAtan2) gas64FlushPending(left, right);
        floatBop(op, left, right, dst, label);
        return;
    }
    if (label != nullptr || result == nullptr) gas64FlushPending(left, right);
    else if (deferBop(op, left, right, result)) return;
    intBop(op, left, right, result, label, 0);
}

// ---- unary operations ----

static const char *mathName(int32_t op) {
    switch (op) {
    case opSin: return "sin";
    case opAsin: return "asin";
    case opCos: return "cos";
    case opAcos: return "acos";
    case opTan: return "tan";
    case opAtan: return "atan";
    case opLog: return "log";
    case opExp: return "exp";
    case opFloor: return "floor";
    default: return nullptr;
    }
}

void gas64EmitUop(int32_t op, VirtualReg *operand, VirtualReg *result) {
    if (operand == nullptr) return;
    VirtualReg *dst = result != nullptr ? result : operand;
    if (result == nullptr || mathName(op) != nullptr) gas64FlushPending(operand, nullptr);
    if (gas64IsFloat(operand->dtype) || (gas64IsFloat(dst->dtype) && op != opNot)) {
        uint32_t t = gas64IsFloat(dst->dtype) ? dst->dtype : operand->dtype;
        const char *name = mathName(op);
        if (name != nullptr || op == opSqrt) t = btDouble;
        bool single = isSingle(t);
        loadXmm(operand, "xmm0", t);
        switch (op) {
        case opNeg:
            emit(single ? "mov eax, 0x80000000" : "mov rax, 0x8000000000000000");
            emit(single ? "movd xmm1, eax" : "movq xmm1, rax");
            emit("xorps xmm0, xmm1");
            break;
        case opAbs:
            emit(single ? "mov eax, 0x7FFFFFFF" : "mov rax, 0x7FFFFFFFFFFFFFFF");
            emit(single ? "movd xmm1, eax" : "movq xmm1, rax");
            emit("andps xmm0, xmm1");
            break;
        case opPlus:
        case opConvFd2Fs: break;
        case opSqrt: emit("sqrtsd xmm0, xmm0"); break;
        default:
            if (name != nullptr) gas64CallHelper(name);
            else gas64Fault("float unary operation " + std::to_string(op));
            break;
        }
        storeFloatResult(dst, single);
        return;
    }
    int32_t w = widthOf(operand);
    bool sign = signedType(operand->dtype);
    gas64Settle(operand, w);
    OpRegs regs;
    Gas64Operand a = gas64Operand(operand, w);
    regs.hold(a);
    bool memTarget = result == nullptr && a.kind == Gas64Operand::inMem;
    int32_t r = -1;
    if (!memTarget) {
        if (a.kind == Gas64Operand::inReg) {
            r = a.reg;
        } else if (result == nullptr) {
            gas64Fault("in-place operation on an immediate");
            return;
        } else {
            r = gas64AllocReg(result->reg, -1);
            regs.hold(r);
            loadInto(r, a, w, sign);
        }
    }
    std::string target = memTarget ? opText(a, w) : rn(r, w);
    switch (op) {
    case opNeg: emit("neg " + target); break;
    case opNot: emit(isBool(dst->dtype) ? "xor " + target + ", 1" : "not " + target); break;
    case opAbs: {
        // |x| = -x when that is not negative, else x, on the value's bits
        // whatever its type's sign, as every backend does; bytes and words
        // are worked on as 32 bits
        int32_t wide = w < 4 ? 4 : w;
        int32_t t = r;
        if (memTarget) {
            t = gas64AllocReg(gas64NewTempNumber(), -1);
            regs.hold(t);
            emit(loadExtended(t, a.text, operand->dtype));
        } else if (w < 4) {
            gas64WidenReg(t, operand->dtype);
        }
        emit(std::string("mov ") + rn(kregRax, wide) + ", " + rn(t, wide));
        emit(std::string("neg ") + rn(kregRax, wide));
        emit(std::string("cmovl ") + rn(kregRax, wide) + ", " + rn(t, wide));
        emit(memTarget ? "mov " + target + ", " + rn(kregRax, w) : std::string("mov ") + rn(t, wide) + ", " + rn(kregRax, wide));
        break;
    }
    case opPlus: break;
    default: gas64Fault("integer unary operation " + std::to_string(op)); break;
    }
    if (memTarget) return;
    if (result == nullptr) regs.keep(r, operand->reg);
    else {
        regs.keep(r, result->reg);
        markResult(result, r, widthOf(result));
    }
}

// ---- block copies ----

static void copyBlock(VirtualReg *dst, VirtualReg *src, int64_t bytes) {
    // both addresses are formed before the copy takes its registers
    std::string s = gas64NewTempReg();
    gas64LoadAddress(src, s.c_str());
    int32_t sr = gas64RegIndex(s.c_str());
    int32_t held = gas64RegState[sr];
    gas64RegState[sr] = kregReserved;
    std::string d = gas64NewTempReg();
    gas64LoadAddress(dst, d.c_str());
    gas64RegState[sr] = held;
    gas64EmitMemCopy(uint32_t(bytes), s, d, 0, 0);
}

// ---- stores and results ----

// A store of a value of the destination's own kind of number: integer into
// integer (cut to the destination's width), float into float of the same
// precision.
static void storeSame(VirtualReg *dst, VirtualReg *src, int32_t w) {
    gas64Settle(src, w);
    gas64Settle(dst, w);
    OpRegs regs;
    bool floats = gas64IsFloat(dst->dtype);
    // integer sources of another width are read as the destination's type
    Gas64Operand s = floats ? gas64Operand(src, w) : gas64Operand(src, w);
    regs.hold(s);
    if (dst->kind == vrReg) {
        if (!gas64InReg(dst)) {
            std::string m = gas64MemText(dst, 0);
            std::string v = sourceText(s, 8, true);
            emit("mov qword ptr " + m + ", " + v);
            return;
        }
        if (s.kind == Gas64Operand::inReg) {
            regs.keep(s.reg, dst->reg);
            return;
        }
        int32_t r = gas64AllocReg(dst->reg, -1);
        loadInto(r, s, w, signedType(src->dtype));
        return;
    }
    Gas64Operand d = gas64Operand(dst, w);
    regs.hold(d);
    if (s.kind == Gas64Operand::isImm && w == 8 && !fits32(s.imm)) {
        emit("mov rax, " + num(s.imm));
        emit("mov " + opText(d, w) + ", rax");
        return;
    }
    if (s.kind == Gas64Operand::inMem) {
        emit(std::string(w < 4 ? "movzx eax, " : std::string("mov ") + rn(kregRax, w) + ", ") + opText(s, w));
        emit("mov " + opText(d, w) + ", " + rn(kregRax, w));
        return;
    }
    emit("mov " + opText(d, w) + ", " + opText(s, w));
}

void gas64EmitStore(VirtualReg *dst, VirtualReg *src) {
    if (dst == nullptr || src == nullptr) return;
    gas64FlushPending(dst, src);
    if (typeLow(dst->dtype) == btStruct || (typeLow(src->dtype) == btStruct && src->kind != vrReg)) {
        copyBlock(dst, src, sizeOf(dst));
        return;
    }
    int32_t w = widthOf(dst);
    bool dFloat = gas64IsFloat(dst->dtype), sFloat = gas64IsFloat(src->dtype);
    if (dFloat && sFloat && isSingle(dst->dtype) == isSingle(src->dtype)) {
        storeSame(dst, src, w);
        return;
    }
    if (dFloat) {
        loadXmm(src, "xmm0", dst->dtype);
        gas64StoreFloat(dst, "xmm0");
        return;
    }
    if (sFloat) {
        loadXmm(src, "xmm0", src->kind == vrImm ? uint32_t(btDouble) : src->dtype);
        bool single = src->kind != vrImm && isSingle(src->dtype);
        storeFloatResult(dst, single);
        return;
    }
    if (isBool(dst->dtype) && !isBool(src->dtype) && src->kind != vrImm) {
        gas64LoadInt(src, "rax");
        emit("test rax, rax");
        emit("setne al");
        gas64StoreInt(dst, "rax");
        return;
    }
    if (src->kind == vrImm && isBool(dst->dtype)) src->imm = src->imm != 0 ? 1 : 0;
    storeSame(dst, src, w);
}

void gas64EmitLoadResult(VirtualReg *value, VirtualReg *result) {
    if (value == nullptr) return;
    gas64FlushPending(value, nullptr);
    uint32_t t = result != nullptr ? result->dtype : value->dtype;
    SymbolRecord *subtype = result != nullptr ? result->subtype : value->subtype;
    if (gas64IsFloat(t)) {
        loadXmm(value, "xmm0", t);
    } else if (typeLow(t) == btStruct && typePtrDepth(t) == 0) {
        const char *regs[2];
        gas64ResultRegs(subtype, regs);
        Gas64Scratch scratch;
        scratch.take(kregRsi);
        gas64LoadAddress(value, "rsi");
        int32_t words = sizeOf(value) > 8 ? 2 : 1;
        for (int32_t k = 0; k < words; k++) {
            std::string at = "[rsi" + gas64Disp(8 * k) + "]";
            bool sse = regs[k][0] == 'x';
            emit(std::string(sse ? "movq " : "mov ") + regs[k] + ", qword ptr " + at);
        }
    } else if (gas64Width(t, nullptr) == 4 && gas64Width(value->dtype, value->subtype) == 4) {
        // a 32-bit result in eax (the move clears the upper half)
        Gas64Operand o = gas64Operand(value, 4);
        if (o.kind == Gas64Operand::isImm) emit("mov eax, " + num(int32_t(o.imm)));
        else if (o.kind == Gas64Operand::inMem) emit("mov eax, dword ptr " + o.text);
        else emit(std::string("mov eax, ") + rn(o.reg, 4));
        if (o.kind == Gas64Operand::inReg) gas64RegState[o.reg] = kregFree;
    } else {
        gas64LoadInt(value, "rax");
    }
}

void gas64EmitAddr(int32_t op, VirtualReg *operand, VirtualReg *result) {
    if (result == nullptr || operand == nullptr) return;
    if (op == opAddrOf) {
        if (operand->kind == vrVar && operand->sym != nullptr && operand->sym->symClass == scLabel) {
            int32_t r = gas64AllocReg(result->reg, -1);
            emit(std::string("lea ") + rn(r, 8) + ", [rip+" + gas64LabelName(operand->sym) + "]");
            return;
        }
        if (operand->kind == vrOfs || operand->kind == vrImm) {
            OpRegs regs;
            Gas64Operand a = gas64Operand(operand, 8);
            if (a.kind == Gas64Operand::inReg) {
                regs.keep(a.reg, result->reg);
                return;
            }
            int32_t r = gas64AllocReg(result->reg, -1);
            loadInto(r, a, 8, false);
            return;
        }
        OpRegs regs;
        std::string m;
        if (operand->kind == vrVar && gas64NeedsGot(operand->sym)) {
            int32_t r = gas64AllocReg(result->reg, -1);
            loadSymbolAddress(operand->sym, operand->offset, rn(r, 8));
            return;
        }
        m = gas64MemText(operand, 0);
        Gas64Operand o;
        o.kind = Gas64Operand::inMem;
        o.text = m;
        regs.hold(o);
        int32_t r = gas64AllocReg(result->reg, -1);
        emit(std::string("lea ") + rn(r, 8) + ", " + m);
        return;
    }
    // DEREF: the pointer-sized value the operand holds
    gas64Settle(operand, 8);
    OpRegs regs;
    Gas64Operand a = gas64Operand(operand, 8);
    regs.hold(a);
    if (a.kind == Gas64Operand::inReg) {
        regs.keep(a.reg, result->reg);
        return;
    }
    int32_t r = gas64AllocReg(result->reg, -1);
    loadInto(r, a, 8, false);
}
