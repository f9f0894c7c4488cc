// ir-gas64-ops: operand texts, loads and stores through the scratch
// registers, binary and unary operations, conversions, stores, address
// operations, labels, branches, jump tables and block operations.
#include <cctype>
#include <cstring>

#include "ir-gas64.h"
#include "symb-mangle.h"
#include "symb-type.h"
#include "symb-var.h"
#include "ir.h"
#include "symb.h"

// ---- registers ----

const char *gas64Reg(const char *reg64, int32_t size) {
    int32_t r = gas64RegIndex(reg64);
    return r < 0 ? reg64 : gas64RegName(r, size);
}

static void emit(const std::string &text) { gas64EmitLine(text); }

static int32_t sizeOf(const VirtualReg *v) { return gas64TypeSize(v->dtype, v->subtype); }

static std::string num(int64_t n) { return std::to_string(n); }

static std::string disp(int64_t n) {
    if (n == 0) return "";
    return n > 0 ? "+" + num(n) : num(n);
}

int64_t gas64VregSlot(VirtualReg *v) {
    if (v->reg < 0) return gas64FrameAlloc(8, 8);
    size_t i = size_t(v->reg);
    if (gas64.vregSlots.size() <= i) gas64.vregSlots.resize(i + 1, 0);
    if (gas64.vregSlots[i] == 0) {
        int32_t size = sizeOf(v);
        gas64.vregSlots[i] = gas64FrameAlloc(size > 8 ? size : 8, size > 8 ? 16 : 8);
    }
    return gas64.vregSlots[i];
}

static bool inFrame(SymbolRecord *sym) {
    return sym != nullptr && gas64.frameSyms.count(sym) != 0;
}

// The base of a variable's address; VAR and IDX offsets already hold the
// frame offset of a local.
static std::string symBase(SymbolRecord *sym, int64_t offset) {
    if (inFrame(sym)) return "rbp" + disp(offset);
    return "rip+" + gas64SymName(sym) + disp(offset);
}

// The register holding an address part: a held vreg's own register, else
// a temporary loaded with the value.
static int32_t addressReg(VirtualReg *v) {
    if (gas64InReg(v)) return gas64RealRegOf(v->reg);
    std::string t = gas64NewTempReg();
    gas64LoadInt(v, t.c_str());
    return gas64RegIndex(t.c_str());
}

// An in-place operation reads and writes the same memory operand: its
// address is formed once and its registers stay put until the operation
// ends.
static struct {
    VirtualReg *vreg;
    std::string text;
} pinned;

struct PinnedPlace {
    PinnedPlace(VirtualReg *v, Gas64Scratch &scratch) {
        if (v == nullptr || (v->kind != vrPtr && v->kind != vrIdx)) return;
        std::string text = gas64MemText(v, 0);
        for (int32_t r = 1; r < 16; r++) {
            if (gas64RegState[r] < 0) continue;
            const char *name = gas64RegName(r, 8);
            size_t at = text.find(name);
            if (at == std::string::npos) continue;
            char after = at + std::strlen(name) < text.size() ? text[at + std::strlen(name)] : ']';
            if (std::isalnum(static_cast<unsigned char>(after))) continue;
            gas64RegState[r] = kregReserved;
            scratch.mask |= 1 << r;
        }
        pinned.vreg = v;
        pinned.text = text;
        active = true;
    }
    ~PinnedPlace() {
        if (active) pinned.vreg = nullptr;
    }
    bool active = false;
};

std::string gas64MemText(VirtualReg *v, int64_t extra) {
    if (v == pinned.vreg && extra == 0) return pinned.text;
    switch (v->kind) {
    case vrVar: return "[" + symBase(v->sym, v->offset + extra) + "]";
    case vrIdx: {
        int32_t ri = addressReg(v->index);
        std::string r = gas64RegName(ri, 8);
        int32_t m = v->mult;
        std::string scaled = r;
        if (m == 2 || m == 4 || m == 8) {
            scaled = r + "*" + num(m);
        } else if (m != 1 && m != 0) {
            emit("imul " + r + ", " + r + ", " + num(m));
        }
        if (v->sym == nullptr) return "[" + scaled + disp(v->offset + extra) + "]";
        if (inFrame(v->sym)) return "[rbp+" + scaled + disp(v->offset + extra) + "]";
        // the index register stays put while the base register is taken
        int32_t held = gas64RegState[ri];
        gas64RegState[ri] = kregReserved;
        std::string base = gas64NewTempReg();
        gas64RegState[ri] = held;
        emit("lea " + base + ", [rip+" + gas64SymName(v->sym) + "]");
        return "[" + base + "+" + scaled + disp(v->offset + extra) + "]";
    }
    case vrPtr:
        if (v->index == nullptr) return "[" + num(v->offset + extra) + "]";
        return "[" + std::string(gas64RegName(addressReg(v->index), 8)) + disp(v->offset + extra) + "]";
    case vrReg:
        if (gas64InReg(v)) {
            // a held value asked for as memory goes to its slot
            int32_t r = gas64RealRegOf(v->reg);
            int64_t slot = gas64VregSlot(v);
            emit("mov qword ptr [rbp" + disp(slot) + "], " + gas64RegName(r, 8));
            return "[rbp" + disp(slot + extra) + "]";
        }
        return "[rbp" + disp(gas64VregSlot(v) + extra) + "]";
    default: gas64Fault("memory operand of kind " + num(v->kind)); return "[0]";
    }
}

void gas64LoadAddress(VirtualReg *v, const char *reg) {
    if (v->kind == vrOfs || v->kind == vrImm) {
        gas64LoadInt(v, reg);
        return;
    }
    emit(std::string("lea ") + reg + ", " + gas64MemText(v, 0));
}

void gas64LoadInt(VirtualReg *v, const char *reg) {
    if (v == nullptr) return;
    std::string r = reg;
    switch (v->kind) {
    case vrImm: {
        int64_t value = v->imm;
        if (gas64IsFloat(v->dtype)) {
            double d;
            std::memcpy(&d, &value, sizeof d);
            value = int64_t(d);
        }
        if (typeLow(v->dtype) == btBoolean) value = value != 0 ? 1 : 0;
        if (value == 0) emit("xor " + std::string(gas64Reg(reg, 4)) + ", " + gas64Reg(reg, 4));
        else emit("mov " + r + ", " + num(value));
        return;
    }
    case vrOfs:
        emit("lea " + r + ", [" + symBase(v->sym, v->offset + (inFrame(v->sym) ? v->sym->offset : 0)) + "]");
        return;
    case vrReg:
        if (gas64InReg(v)) emit("mov " + r + ", " + gas64RegName(gas64RealRegOf(v->reg), 8));
        else emit("mov " + r + ", qword ptr " + gas64MemText(v, 0));
        return;
    default: break;
    }
    int32_t size = sizeOf(v);
    std::string m = gas64MemText(v, 0);
    bool sign = gas64IsSigned(v->dtype);
    switch (size) {
    case 1:
    case 2:
        emit(std::string(sign ? "movsx " : "movzx ") + r + ", " + gas64SizeKeyword(size) + m);
        break;
    case 4:
        if (sign) emit("movsxd " + r + ", dword ptr " + m);
        else emit(std::string("mov ") + gas64Reg(reg, 4) + ", dword ptr " + m);
        break;
    default: emit("mov " + r + ", qword ptr " + m); break;
    }
}

// Widens or narrows the value in reg (64 bits) to the type: the form in
// which a REG slot holds it.
static void normalize(const char *reg, uint32_t dtype) {
    int32_t size = gas64TypeSize(dtype, nullptr);
    bool sign = gas64IsSigned(dtype);
    std::string r = reg;
    if (typeLow(dtype) == btBoolean) {
        emit(std::string("movzx ") + gas64Reg(reg, 4) + ", " + gas64Reg(reg, 1));
        return;
    }
    switch (size) {
    case 1: emit(std::string(sign ? "movsx " : "movzx ") + r + ", " + gas64Reg(reg, 1)); break;
    case 2: emit(std::string(sign ? "movsx " : "movzx ") + r + ", " + gas64Reg(reg, 2)); break;
    case 4:
        if (sign) emit("movsxd " + r + ", " + gas64Reg(reg, 4));
        else emit(std::string("mov ") + gas64Reg(reg, 4) + ", " + gas64Reg(reg, 4));
        break;
    default: break;
    }
}

void gas64StoreInt(VirtualReg *dst, const char *reg) {
    if (dst == nullptr) return;
    if (dst->kind == vrReg) {
        normalize(reg, dst->dtype);
        if (gas64InReg(dst))
            emit(std::string("mov ") + gas64RegName(gas64AllocReg(dst->reg, -1), 8) + ", " + reg);
        else
            emit("mov qword ptr " + gas64MemText(dst, 0) + ", " + reg);
        return;
    }
    int32_t size = sizeOf(dst);
    if (size > 8) size = 8;
    // the address may need r10 and r11: keep the value out of them
    std::string m = gas64MemText(dst, 0);
    emit(std::string("mov ") + gas64SizeKeyword(size) + m + ", " + gas64Reg(reg, size));
}

static bool isSingle(uint32_t dtype) { return typeLow(dtype) == btSingle; }

void gas64LoadFloat(VirtualReg *v, const char *xmm, uint32_t as) {
    std::string x = xmm;
    bool single = isSingle(as);
    if (v->kind == vrImm) {
        int64_t bits = v->imm;
        double d;
        if (gas64IsFloat(v->dtype)) std::memcpy(&d, &bits, sizeof d);
        else d = double(bits);
        if (single) {
            float f = float(d);
            uint32_t b;
            std::memcpy(&b, &f, sizeof b);
            emit("mov eax, " + num(int64_t(b)));
            emit("movd " + x + ", eax");
        } else {
            std::memcpy(&bits, &d, sizeof bits);
            emit("mov rax, " + num(bits));
            emit("movq " + x + ", rax");
        }
        return;
    }
    if (!gas64IsFloat(v->dtype)) {
        gas64LoadInt(v, "rax");
        emit(std::string(single ? "cvtsi2ss " : "cvtsi2sd ") + x + ", rax");
        return;
    }
    bool srcSingle = isSingle(v->dtype);
    if (gas64InReg(v)) {
        // a held float is its bits in a general register
        int32_t r = gas64RealRegOf(v->reg);
        emit(std::string(srcSingle ? "movd " : "movq ") + x + ", " + gas64RegName(r, srcSingle ? 4 : 8));
    } else {
        std::string m = gas64MemText(v, 0);
        emit(std::string(srcSingle ? "movss " : "movsd ") + x + ", " + (srcSingle ? "dword ptr " : "qword ptr ") + m);
    }
    if (srcSingle && !single) emit("cvtss2sd " + x + ", " + x);
    if (!srcSingle && single) emit("cvtsd2ss " + x + ", " + x);
}

void gas64StoreFloat(VirtualReg *dst, const char *xmm) {
    if (dst == nullptr) return;
    bool single = isSingle(dst->dtype);
    if (gas64InReg(dst)) {
        int32_t r = gas64AllocReg(dst->reg, -1);
        emit(std::string(single ? "movd " : "movq ") + gas64RegName(r, single ? 4 : 8) + ", " + xmm);
        return;
    }
    std::string m = gas64MemText(dst, 0);
    emit(std::string(single ? "movss dword ptr " : "movsd qword ptr ") + m + ", " + xmm);
}

// ---- block copies ----

// A C library routine called by an operation: the registers it may
// clobber give up what they hold first.
static void callHelper(const char *name) {
    Gas64Scratch scratch;
    scratch.takeCallClobbered();
    gas64CallHelper(name);
}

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

void gas64EmitStore(VirtualReg *dst, VirtualReg *src) {
    if (dst == nullptr || src == nullptr) return;
    if (typeLow(dst->dtype) == btStruct || (typeLow(src->dtype) == btStruct && src->kind != vrReg)) {
        int32_t size = sizeOf(dst);
        if (dst->kind == vrReg) {
            copyBlock(dst, src, size);
            return;
        }
        copyBlock(dst, src, size);
        return;
    }
    if (gas64IsFloat(dst->dtype)) {
        gas64LoadFloat(src, "xmm0", dst->dtype);
        gas64StoreFloat(dst, "xmm0");
        return;
    }
    if (gas64IsFloat(src->dtype)) {
        gas64LoadFloat(src, "xmm0", btDouble);
        emit("cvtsd2si rax, xmm0");
    } else {
        gas64LoadInt(src, "rax");
    }
    gas64StoreInt(dst, "rax");
}

void gas64EmitLoadResult(VirtualReg *value, VirtualReg *result) {
    if (value == nullptr) return;
    uint32_t t = result != nullptr ? result->dtype : value->dtype;
    gas64.resultType = t;
    gas64.resultSubtype = result != nullptr ? result->subtype : value->subtype;
    if (gas64.resultSlot == 0) gas64.resultSlot = gas64FrameAlloc(16, 16);
    std::string slot = "[rbp" + disp(gas64.resultSlot) + "]";
    if (gas64IsFloat(t)) {
        gas64LoadFloat(value, "xmm0", t);
        emit(std::string(isSingle(t) ? "movss dword ptr " : "movsd qword ptr ") + slot + ", xmm0");
    } else if (typeLow(t) == btStruct) {
        Gas64Scratch scratch;
        scratch.take(kregRsi);
        gas64LoadAddress(value, "rsi");
        emit("mov rax, qword ptr [rsi]");
        emit("mov qword ptr " + slot + ", rax");
        if (sizeOf(value) > 8) {
            emit("mov rax, qword ptr [rsi+8]");
            emit("mov qword ptr [rbp" + disp(gas64.resultSlot + 8) + "], rax");
        }
    } else {
        gas64LoadInt(value, "rax");
        normalize("rax", t);
        emit("mov qword ptr " + slot + ", rax");
    }
}

void gas64EmitAddr(int32_t op, VirtualReg *operand, VirtualReg *result) {
    if (result == nullptr || operand == nullptr) return;
    if (op == opAddrOf) {
        if (operand->kind == vrVar && operand->sym != nullptr && operand->sym->symClass == scLabel)
            emit("lea rax, [rip+" + gas64LabelName(operand->sym) + "]");
        else
            gas64LoadAddress(operand, "rax");
    } else {
        gas64LoadInt(operand, "rax");
    }
    gas64StoreInt(result, "rax");
}

// ---- conversions ----

void gas64EmitConvert(VirtualReg *dst, VirtualReg *src) {
    if (dst == nullptr || src == nullptr) return;
    Gas64Scratch scratch;
    scratch.take(kregRcx);
    bool dFloat = gas64IsFloat(dst->dtype), sFloat = gas64IsFloat(src->dtype);
    bool dBool = typeLow(dst->dtype) == btBoolean, sBool = typeLow(src->dtype) == btBoolean;
    if (dFloat) {
        if (!sFloat && src->kind != vrImm && typeLow(src->dtype) == btUlongint) {
            gas64LoadInt(src, "rax");
            const char *cvt = isSingle(dst->dtype) ? "cvtsi2ss" : "cvtsi2sd";
            const char *add = isSingle(dst->dtype) ? "addss" : "addsd";
            std::string lbl = symtabNewLabelName(), done = symtabNewLabelName();
            emit("test rax, rax");
            emit("js " + lbl);
            emit(std::string(cvt) + " xmm0, rax");
            emit("jmp " + done);
            gas64EmitRaw(lbl + ":");
            gas64EmitLine("mov rcx, rax", 3); // rax is read again below
            emit("shr rcx, 1");
            emit("and eax, 1");
            emit("or rcx, rax");
            emit(std::string(cvt) + " xmm0, rcx");
            emit(std::string(add) + " xmm0, xmm0");
            gas64EmitRaw(done + ":");
        } else if (sBool) {
            gas64LoadInt(src, "rax");
            emit("neg rax");
            emit(std::string(isSingle(dst->dtype) ? "cvtsi2ss" : "cvtsi2sd") + " xmm0, rax");
        } else {
            gas64LoadFloat(src, "xmm0", dst->dtype);
        }
        gas64StoreFloat(dst, "xmm0");
        return;
    }
    if (sFloat) {
        gas64LoadFloat(src, "xmm0", src->kind == vrImm ? uint32_t(btDouble) : src->dtype);
        bool single = src->kind != vrImm && isSingle(src->dtype);
        if (dBool) {
            emit(single ? "xorps xmm1, xmm1" : "xorpd xmm1, xmm1");
            emit(single ? "ucomiss xmm0, xmm1" : "ucomisd xmm0, xmm1");
            emit("setne al");
            emit("setp cl");
            emit("or al, cl");
            emit("movzx eax, al");
        } else if (typeLow(dst->dtype) == btUlongint) {
            // values at and above 2^63 convert through the signed range
            std::string lbl = symtabNewLabelName(), done = symtabNewLabelName();
            if (single) emit("cvtss2sd xmm0, xmm0");
            emit("mov rax, 0x43E0000000000000");
            emit("movq xmm1, rax");
            emit("ucomisd xmm0, xmm1");
            emit("jae " + lbl);
            emit("cvtsd2si rax, xmm0");
            emit("jmp " + done);
            gas64EmitRaw(lbl + ":");
            emit("subsd xmm0, xmm1");
            emit("cvtsd2si rax, xmm0");
            emit("btc rax, 63");
            gas64EmitRaw(done + ":");
        } else {
            emit(std::string(single ? "cvtss2si" : "cvtsd2si") + " rax, xmm0");
        }
        gas64StoreInt(dst, "rax");
        return;
    }
    gas64LoadInt(src, "rax");
    if (dBool && !sBool) {
        emit("test rax, rax");
        emit("setne al");
        emit("movzx eax, al");
    } else if (sBool && !dBool) {
        emit("neg rax");
    }
    gas64StoreInt(dst, "rax");
}

// ---- binary operations ----

static const char *setcc(int32_t op, bool sign, bool flt) {
    switch (op) {
    case opEq: return "e";
    case opNe: return "ne";
    case opGt: return flt ? "a" : sign ? "g" : "a";
    case opGe: return flt ? "ae" : sign ? "ge" : "ae";
    case opLt: return flt ? "b" : sign ? "l" : "b";
    case opLe: return flt ? "be" : sign ? "le" : "be";
    default: return "e";
    }
}

static bool isCompare(int32_t op) {
    return op == opEq || op == opNe || op == opGt || op == opGe || op == opLt || op == opLe;
}

// The comparison result in rax: 0/1 for a boolean, else 0/-1.
static void compareResult(const char *cc, VirtualReg *dst) {
    emit(std::string("set") + cc + " al");
    emit("movzx eax, al");
    if (typeLow(dst->dtype) != btBoolean) emit("neg rax");
}

// The float in xmm0 (single when single is set) stored into the
// destination, converted to its type.
static void storeFloatResult(VirtualReg *dst, bool single) {
    if (gas64IsFloat(dst->dtype)) {
        if (isSingle(dst->dtype) && !single) emit("cvtsd2ss xmm0, xmm0");
        if (!isSingle(dst->dtype) && single) emit("cvtss2sd xmm0, xmm0");
        gas64StoreFloat(dst, "xmm0");
    } else {
        emit(std::string(single ? "cvtss2si" : "cvtsd2si") + " rax, xmm0");
        gas64StoreInt(dst, "rax");
    }
}

static void floatBop(int32_t op, VirtualReg *a, VirtualReg *b, VirtualReg *dst, SymbolRecord *label) {
    Gas64Scratch scratch;
    scratch.take(kregRcx);
    PinnedPlace place(dst == a && label == nullptr ? a : nullptr, scratch);
    uint32_t t = isCompare(op) || label != nullptr ? a->dtype : dst->dtype;
    if (!gas64IsFloat(t)) t = gas64IsFloat(b->dtype) ? b->dtype : uint32_t(btDouble);
    if (a->kind == vrImm && b->kind != vrImm && gas64IsFloat(b->dtype)) t = b->dtype;
    if (op == opPow || op == opAtan2) t = btDouble;
    bool single = isSingle(t);
    const char *sfx = single ? "ss" : "sd";
    gas64LoadFloat(a, "xmm0", t);
    gas64LoadFloat(b, "xmm1", t);
    if (isCompare(op)) {
        // NaN compares unequal: parity joins the flags of eq and ne
        bool swap = op == opLt || op == opLe;
        emit(std::string(single ? "ucomiss " : "ucomisd ") + (swap ? "xmm1, xmm0" : "xmm0, xmm1"));
        int32_t sop = op == opLt ? int32_t(opGt) : op == opLe ? int32_t(opGe) : op;
        const char *cc = setcc(sop, false, true);
        if (label != nullptr) {
            gas64FlushRegs();
            if (op == opEq) {
                std::string skip = symtabNewLabelName();
                emit("jp " + skip);
                emit("je " + gas64LabelName(label));
                gas64EmitRaw(skip + ":");
            } else if (op == opNe) {
                emit("jp " + gas64LabelName(label));
                emit("jne " + gas64LabelName(label));
            } else {
                emit(std::string("j") + cc + " " + gas64LabelName(label));
            }
            return;
        }
        emit(std::string("set") + cc + " al");
        if (op == opEq) {
            emit("setnp cl");
            emit("and al, cl");
        } else if (op == opNe) {
            emit("setp cl");
            emit("or al, cl");
        }
        emit("movzx eax, al");
        if (typeLow(dst->dtype) != btBoolean) emit("neg rax");
        gas64StoreInt(dst, "rax");
        return;
    }
    switch (op) {
    case opAdd: emit(std::string("add") + sfx + " xmm0, xmm1"); break;
    case opSub: emit(std::string("sub") + sfx + " xmm0, xmm1"); break;
    case opMul: emit(std::string("mul") + sfx + " xmm0, xmm1"); break;
    case opDiv: emit(std::string("div") + sfx + " xmm0, xmm1"); break;
    case opPow: callHelper("pow"); break;
    case opAtan2: callHelper("atan2"); break;
    default: gas64Fault("float binary operation " + num(op)); break;
    }
    storeFloatResult(dst, single);
}

static void floatOrIntCompare(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *dst);

void gas64EmitBop(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result,
                  SymbolRecord *label) {
    if (left == nullptr || right == nullptr) return;
    VirtualReg *dst = result != nullptr ? result : left;
    if (result == nullptr && label == nullptr && isCompare(op) && left->kind != vrReg) {
        // a comparison is never made in place: its value becomes a register
        // of its own, which the operand record then stands for
        VirtualReg *fresh = irNewVregReg(left->dtype, left->subtype);
        VirtualReg saved = *left;
        floatOrIntCompare(op, &saved, right, fresh);
        *left = *fresh;
        return;
    }
    bool flt = gas64IsFloat(left->dtype) || gas64IsFloat(right->dtype) ||
               (label == nullptr && !isCompare(op) && gas64IsFloat(dst->dtype)) ||
               op == opPow || op == opAtan2 || op == opDiv;
    if (flt) {
        floatBop(op, left, right, dst, label);
        return;
    }
    bool sign = gas64IsSigned(left->dtype);
    Gas64Scratch scratch;
    scratch.take(kregRcx);
    if (op == opIntDiv || op == opMod) scratch.take(kregRdx);
    PinnedPlace place(result == nullptr ? left : nullptr, scratch);
    gas64LoadInt(left, "rax");
    gas64LoadInt(right, "rcx");
    if (isCompare(op)) {
        emit("cmp rax, rcx");
        const char *cc = setcc(op, sign, false);
        if (label != nullptr) {
            gas64FlushRegs();
            emit(std::string("j") + cc + " " + gas64LabelName(label));
            return;
        }
        compareResult(cc, dst);
        gas64StoreInt(dst, "rax");
        return;
    }
    bool boolDst = typeLow(dst->dtype) == btBoolean;
    switch (op) {
    case opAdd: emit("add rax, rcx"); break;
    case opSub: emit("sub rax, rcx"); break;
    case opMul: emit("imul rax, rcx"); break;
    case opIntDiv:
    case opMod:
        if (sign) {
            emit("cqo");
            emit("idiv rcx");
        } else {
            emit("xor edx, edx");
            emit("div rcx");
        }
        if (op == opMod) emit("mov rax, rdx");
        break;
    case opAnd:
    case opAndAlso: emit("and rax, rcx"); break;
    case opOr:
    case opOrElse: emit("or rax, rcx"); break;
    case opXor: emit("xor rax, rcx"); break;
    case opEqv:
        emit("xor rax, rcx");
        emit(boolDst ? "xor rax, 1" : "not rax");
        break;
    case opImp:
        emit(boolDst ? "xor rax, 1" : "not rax");
        emit("or rax, rcx");
        break;
    case opShl: emit("shl rax, cl"); break;
    case opShr: emit(sign ? "sar rax, cl" : "shr rax, cl"); break;
    default: gas64Fault("integer binary operation " + num(op)); break;
    }
    gas64StoreInt(dst, "rax");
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
    Gas64Scratch scratch;
    scratch.take(kregRcx);
    PinnedPlace place(result == nullptr ? operand : nullptr, scratch);
    VirtualReg *dst = result != nullptr ? result : operand;
    if (gas64IsFloat(operand->dtype) || (gas64IsFloat(dst->dtype) && op != opNot)) {
        uint32_t t = gas64IsFloat(dst->dtype) ? dst->dtype : operand->dtype;
        const char *name = mathName(op);
        if (name != nullptr || op == opSqrt) t = btDouble;
        bool single = isSingle(t);
        gas64LoadFloat(operand, "xmm0", t);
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
        case opPlus: break;
        case opSqrt: emit("sqrtsd xmm0, xmm0"); break;
        case opConvFd2Fs: break;
        default:
            if (name != nullptr) callHelper(name);
            else gas64Fault("float unary operation " + std::to_string(op));
            break;
        }
        storeFloatResult(dst, single);
        return;
    }
    gas64LoadInt(operand, "rax");
    switch (op) {
    case opNeg: emit("neg rax"); break;
    case opNot:
        if (typeLow(dst->dtype) == btBoolean) emit("xor rax, 1");
        else emit("not rax");
        break;
    case opAbs:
        gas64EmitLine("mov rcx, rax", 3); // rax is read again below
        emit("neg rax");
        emit("cmovl rax, rcx");
        break;
    case opPlus: break;
    default: gas64Fault("integer unary operation " + std::to_string(op)); break;
    }
    gas64StoreInt(dst, "rax");
}

// ---- labels and jumps ----

void gas64EmitLabel(SymbolRecord *label) {
    if (label == nullptr) return;
    gas64FlushRegs();
    gas64EmitRaw(gas64LabelName(label) + ":");
    // a GOSUB target runs with its return address and this dummy above the
    // caller's frame, so the stack keeps the 16-byte alignment of calls
    if (label->symClass == scLabel && label->label.gosubTarget != 0)
        emit("push rax #dummy push for gosub");
}

void gas64EmitGosubReturn(int32_t) {
    gas64FlushRegs();
    emit("pop rax # dummy pop for gosub");
    emit("ret");
}

// ON ... GOSUB pushes its return address before the jump through the
// table; the target's RETURN comes back to it.
void gas64EmitStackOp(int32_t op, VirtualReg *value, int32_t) {
    // RETURN label and an ON ... GOSUB selector out of range drop the
    // return address below the target's dummy
    if (op == opPop && value != nullptr && value->kind == vrImm) {
        emit("pop rax # dummy pop for gosub");
        emit("add rsp, " + num(value->imm));
        return;
    }
    if (op != opPush || value == nullptr) {
        gas64Fault("stack operation " + num(op));
        return;
    }
    if (value->kind == vrVar && value->sym != nullptr && value->sym->symClass == scLabel)
        emit("lea rax, [rip+" + gas64LabelName(value->sym) + "]");
    else
        gas64LoadInt(value, "rax");
    gas64FlushRegs();
    emit("push rax");
}

void gas64EmitBranch(int32_t op, SymbolRecord *label) {
    gas64FlushRegs();
    switch (op) {
    case opJmp: emit("jmp " + gas64LabelName(label)); break;
    case opCall: emit("call " + gas64LabelName(label)); break;
    case opJne:
    case opJeq:
        // after an integer operation whose value is still in rax
        emit("test rax, rax");
        emit(std::string(op == opJne ? "jne " : "je ") + gas64LabelName(label));
        break;
    default: gas64Fault("branch " + num(op)); break;
    }
}

void gas64EmitJumpIndirect(VirtualReg *pointer) {
    gas64LoadInt(pointer, "rax");
    gas64FlushRegs();
    emit("jmp rax");
}

// The index less the bias, checked against the span (an index below the
// bias wraps to a large unsigned value and goes to the default too), then a
// jump through the table of span + 1 label addresses.
void gas64EmitJumpTable(VirtualReg *index, SymbolRecord *, const int64_t *values,
                        SymbolRecord *const *labels, int32_t count, SymbolRecord *defaultLabel,
                        int64_t bias, int64_t span) {
    std::string def = gas64LabelName(defaultLabel);
    gas64LoadInt(index, "rax");
    gas64FlushRegs();
    if (count <= 0) {
        emit("jmp " + def);
        return;
    }
    std::string table = symtabNewLabelName();
    auto fits32 = [](int64_t n) { return n >= -2147483648LL && n <= 2147483647LL; };
    if (fits32(bias)) {
        if (bias != 0) emit("sub rax, " + num(bias));
    } else {
        std::string r = gas64RegName(gas64AllocReg(999998, -1), 8);
        emit("mov " + r + ", " + num(bias));
        emit("sub rax, " + r);
    }
    if (fits32(span)) {
        emit("cmp rax, " + num(span));
    } else {
        std::string r = gas64RegName(gas64AllocReg(999998, -1), 8);
        emit("mov " + r + ", " + num(span));
        emit("cmp rax, " + r);
    }
    emit("ja " + def);
    int32_t b = gas64AllocReg(999997, -1);
    gas64RegState[b] = kregFree;
    std::string base = gas64RegName(b, 8);
    emit("lea " + base + ", " + table + "[rip]");
    emit("jmp QWORD PTR [rax*8+" + base + "]");
    gas64SetSection(".data");
    emit(".align 8");
    gas64EmitRaw(table + ":");
    int32_t j = 0;
    for (int64_t i = 0; i <= span; i++) {
        SymbolRecord *label = defaultLabel;
        if (j < count && values[j] == i) label = labels[j++];
        emit(".quad " + gas64LabelName(label));
    }
    gas64SetSection(".text");
}

// ---- block operations ----

// The address of a block: a value that is an address, or the memory itself.
static void blockAddress(VirtualReg *v, const char *reg) {
    bool isValue = typePtrDepth(v->dtype) > 0 || v->kind == vrImm || v->kind == vrOfs ||
                   (v->kind == vrReg && typeLow(v->dtype) != btStruct);
    if (isValue) gas64LoadInt(v, reg);
    else gas64LoadAddress(v, reg);
}

// The register text holding a block's address: a held pointer's own
// register, else a new temporary.
static std::string blockBase(VirtualReg *v) {
    bool isValue = typePtrDepth(v->dtype) > 0 || v->kind == vrImm || v->kind == vrOfs ||
                   (v->kind == vrReg && typeLow(v->dtype) != btStruct);
    if (isValue && gas64InReg(v)) return gas64RegName(gas64RealRegOf(v->reg), 8);
    std::string t = gas64NewTempReg();
    blockAddress(v, t.c_str());
    return t;
}

// A base register for a block: the address text itself when it names a
// register the allocator hands out, else a register loaded with the address
// (lea for mode 1, mov otherwise).
static std::string chooseBase(const std::string &text, int32_t mode, int32_t scratchNumber, bool *allocated) {
    int32_t r = gas64RegIndex(text.c_str());
    *allocated = false;
    if (r > 0 && r != kregRbp && r != kregRsp && text == gas64RegName(r, 8)) return text;
    std::string base = gas64RegName(gas64AllocReg(scratchNumber, -1), 8);
    gas64EmitLine((mode == 1 ? "lea " : "mov ") + base + ", " + text);
    *allocated = true;
    return base;
}

void gas64EmitMemClear(uint32_t size, const std::string &dest, int32_t destMode) {
    bool allocated;
    std::string base = chooseBase(dest, destMode, 999997, &allocated);
    if (allocated) gas64RegState[gas64RegIndex(base.c_str())] = kregFree;
    // the set-up lea is never folded into a store
    int32_t storeMode = size == 1 || size == 2 || size == 4 || size == 8 ? 0 : 3;
    if (size >= 8) {
        uint32_t q = size / 8;
        if (q >= 8) {
            std::string loop = symtabNewLabelName();
            gas64EmitLine("mov rax, " + num(q));
            gas64EmitRaw(loop + ":");
            gas64EmitLine("mov QWORD PTR [" + base + "], 0");
            gas64EmitLine("add " + base + ", 8");
            gas64EmitLine("dec rax");
            gas64EmitLine("jnz " + loop);
        } else {
            for (uint32_t i = 0; i < q; i++) gas64EmitLine("mov QWORD PTR " + num(8 * i) + "[" + base + "], 0", storeMode);
            if (size - 8 * q != 0 && q < 8) gas64EmitLine("add " + base + ", " + num(8 * q));
        }
        size -= 8 * q;
    }
    if (size >= 4) {
        gas64EmitLine("mov dword ptr [" + base + "], 0", storeMode);
        if (size >= 6) {
            gas64EmitLine("mov word ptr 4[" + base + "], 0", storeMode);
            if (size == 7) gas64EmitLine("mov byte ptr 6[" + base + "], 0", storeMode);
        } else if (size == 5) {
            gas64EmitLine("mov byte ptr 4[" + base + "], 0", storeMode);
        }
    } else if (size >= 2) {
        gas64EmitLine("mov word ptr [" + base + "], 0", storeMode);
        if (size == 3) gas64EmitLine("mov byte ptr 2[" + base + "], 0", storeMode);
    } else if (size == 1) {
        gas64EmitLine("mov byte ptr [" + base + "], 0");
    }
}

void gas64EmitMemCopy(uint32_t size, const std::string &src, const std::string &dst, int32_t srcMode,
                      int32_t dstMode) {
    if (size == 0) return;
    bool srcAllocated, dstAllocated;
    std::string s = chooseBase(src, srcMode, 999998, &srcAllocated);
    std::string d = chooseBase(dst, dstMode, 999997, &dstAllocated);
    uint32_t q = size / 8;
    if (q >= 8) {
        int32_t c = gas64AllocReg(999996, -1);
        gas64RegState[c] = kregFree;
        std::string counter = gas64RegName(c, 8), loop = symtabNewLabelName();
        gas64EmitLine("mov " + counter + ", " + num(q));
        gas64EmitRaw(loop + ":");
        gas64EmitLine("mov rax, [" + s + "]");
        gas64EmitLine("mov [" + d + "], rax");
        gas64EmitLine("add " + s + ", 8");
        gas64EmitLine("add " + d + ", 8");
        gas64EmitLine("dec " + counter);
        gas64EmitLine("jnz " + loop);
        size -= 8 * q;
    } else if (q >= 1) {
        for (uint32_t i = 0; i < q; i++) {
            gas64EmitLine("mov rax, " + num(8 * i) + "[" + s + "]");
            gas64EmitLine("mov " + num(8 * i) + "[" + d + "], rax");
        }
        size -= 8 * q;
        if (size != 0) {
            gas64EmitLine("add " + s + ", " + num(8 * q));
            gas64EmitLine("add " + d + ", " + num(8 * q));
        }
    }
    auto piece = [&](const char *reg, const char *kw, int32_t at) {
        std::string o = at != 0 ? num(at) : "";
        gas64EmitLine(std::string("mov ") + reg + ", " + kw + " " + o + "[" + s + "]");
        gas64EmitLine(std::string("mov ") + kw + " " + o + "[" + d + "], " + reg);
    };
    if (size >= 4) {
        piece("eax", "dword ptr", 0);
        if (size >= 6) {
            piece("ax", "word ptr", 4);
            if (size == 7) piece("al", "byte ptr", 6);
        } else if (size == 5) {
            piece("al", "byte ptr", 4);
        }
    } else if (size >= 2) {
        piece("ax", "word ptr", 0);
        if (size == 3) piece("al", "byte ptr", 2);
    } else if (size == 1) {
        piece("al", "byte ptr", 0);
    }
    if (srcAllocated) gas64RegState[gas64RegIndex(s.c_str())] = kregFree;
    if (dstAllocated) gas64RegState[gas64RegIndex(d.c_str())] = kregFree;
}

// A block of a run-time size, cleared byte by byte; a size of 0 clears
// nothing.
static void clearBytes(const std::string &base, VirtualReg *size) {
    Gas64Scratch scratch;
    std::string n = gas64InReg(size) ? std::string(gas64RegName(gas64RealRegOf(size->reg), 8)) : "rdx";
    if (!gas64InReg(size)) {
        scratch.take(kregRdx);
        gas64LoadInt(size, "rdx");
    }
    std::string end = symtabNewLabelName(), loop = symtabNewLabelName();
    // the count is read again in the loop: the test must not release it
    int32_t nr = gas64RegIndex(n.c_str());
    int32_t held = gas64RegState[nr];
    if (held >= 0) gas64RegState[nr] = kregReserved;
    emit("test " + n + ", " + n);
    emit("jz " + end);
    emit("mov rax, " + base);
    gas64EmitRaw(loop + ":");
    emit("mov BYTE PTR [rax], 0");
    emit("inc rax");
    emit("dec " + n);
    emit("jnz " + loop);
    gas64EmitRaw(end + ":");
    if (held >= 0) gas64RegState[nr] = kregFree;
}

// MEMCLEAR with a size, MEMMOVE of a constant size; a block of 1, 2, 4 or
// 8 bytes is one move.
void gas64EmitMemOp(int32_t op, VirtualReg *dst, VirtualReg *srcOrSize, int64_t bytes) {
    static const char *const ptrWord[9] = {"", "BYTE", "WORD", "", "DWORD", "", "", "", "QWORD"};
    if (op == opMemClear) {
        if (srcOrSize == nullptr) return;
        if (srcOrSize->kind != vrImm) {
            std::string base = blockBase(dst);
            int32_t br = gas64RegIndex(base.c_str());
            int32_t held = gas64RegState[br];
            gas64RegState[br] = kregReserved;
            clearBytes(base, srcOrSize);
            gas64RegState[br] = held >= 0 ? kregFree : held;
            return;
        }
        int64_t n = srcOrSize->imm;
        if (n <= 0) return;
        std::string base = blockBase(dst);
        if (n == 1 || n == 2 || n == 4 || n == 8)
            emit(std::string("mov ") + ptrWord[n] + " PTR [" + base + "], 0");
        else
            gas64EmitMemClear(uint32_t(n), base, 0);
        return;
    }
    if (op == opMemMove) {
        if (bytes <= 0 || srcOrSize == nullptr) return;
        std::string s = blockBase(srcOrSize);
        int32_t sr = gas64RegIndex(s.c_str());
        int32_t held = gas64RegState[sr];
        gas64RegState[sr] = kregReserved;
        std::string d = blockBase(dst);
        gas64RegState[sr] = held;
        if (bytes == 1 || bytes == 2 || bytes == 4 || bytes == 8) {
            static const char *const acc[9] = {"", "al", "ax", "", "eax", "", "", "", "rax"};
            emit(std::string("mov ") + acc[bytes] + ", " + ptrWord[bytes] + " PTR [" + s + "]");
            emit(std::string("mov ") + ptrWord[bytes] + " PTR [" + d + "], " + acc[bytes]);
        } else {
            gas64EmitMemCopy(uint32_t(bytes), s, d, 0, 0);
        }
        return;
    }
    Gas64Scratch scratch;
    scratch.take(kregRsi);
    scratch.take(kregRdi);
    scratch.take(kregRcx);
    scratch.take(kregRdx);
    switch (op) {
    case opMemSwap: {
        blockAddress(srcOrSize, "rsi");
        blockAddress(dst, "rdi");
        emit("mov rcx, " + num(bytes));
        std::string loop = symtabNewLabelName(), done = symtabNewLabelName();
        emit("test rcx, rcx");
        emit("jz " + done);
        gas64EmitRaw(loop + ":");
        emit("mov al, byte ptr [rsi]");
        emit("mov dl, byte ptr [rdi]");
        emit("mov byte ptr [rdi], al");
        emit("mov byte ptr [rsi], dl");
        emit("inc rsi");
        emit("inc rdi");
        emit("dec rcx");
        emit("jnz " + loop);
        gas64EmitRaw(done + ":");
        break;
    }
    default: gas64Fault("memory operation " + num(op)); break;
    }
}

// ---- inline assembly ----

void gas64EmitAsm(AsmPiece *pieces) {
    gas64DbgNoLine();
    // the statement may use any register
    gas64FlushRegs();
    std::string text;
    for (AsmPiece *p = pieces; p != nullptr; p = p->next) {
        if (p->kind == 0) {
            text += p->text != nullptr ? p->text : "";
        } else if (p->sym != nullptr) {
            if (inFrame(p->sym)) text += "[rbp" + disp(p->sym->offset) + "]";
            else text += gas64SymName(p->sym);
        }
    }
    emit(text);
}

static void floatOrIntCompare(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *dst) {
    gas64EmitBop(op, left, right, dst, nullptr);
}
