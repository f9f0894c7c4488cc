// ir-gas64-conv: conversions between the scalar types of the 64-bit
// backend. An integer narrowed in a register needs no code (the low bits
// are the value); widened, it is extended by its own type in place. Floats
// travel through xmm0: an unsigned 64-bit value converts through the
// signed range in both directions, a float into an integer rounds to
// nearest, a boolean true becomes -1 as any other number.
#include "ir-gas64.h"
#include "symb-type.h"
#include "symb.h"

static void emit(const std::string &text) { gas64EmitLine(text); }

static const char *rn(int32_t reg, int32_t width) { return gas64RegName(reg, width); }

static bool isSingle(uint32_t dtype) { return typeLow(dtype) == btSingle && typePtrDepth(dtype) == 0; }

static bool isBool(uint32_t dtype) { return typeLow(dtype) == btBoolean && typePtrDepth(dtype) == 0; }

static bool isStruct(uint32_t dtype) { return typeLow(dtype) == btStruct && typePtrDepth(dtype) == 0; }

static int32_t widthOf(const VirtualReg *v) { return gas64Width(v->dtype, v->subtype); }

// The destination's register: the value goes into a new one.
static int32_t newReg(VirtualReg *dst) { return gas64AllocReg(dst->reg, -1); }

// Integer to integer: the low bits of a register value stay where they
// are; a wider destination extends them by the source's type.
static void intToInt(VirtualReg *dst, VirtualReg *src) {
    int32_t wd = widthOf(dst), ws = widthOf(src);
    if (wd < ws && gas64HasPending(src->reg) && src->kind == vrReg) {
        Gas64Operand o = gas64Operand(src, wd);
        if (o.kind == Gas64Operand::inReg) {
            gas64RegState[o.reg] = dst->reg;
            return;
        }
        int32_t r = newReg(dst);
        bool sign = gas64IsSigned(dst->dtype);
        if (wd >= 4) emit(std::string("mov ") + rn(r, wd) + ", " + gas64SizeKeyword(wd) + o.text);
        else emit(std::string(sign ? "movsx " : "movzx ") + rn(r, 4) + ", " + gas64SizeKeyword(wd) + o.text);
        return;
    }
    if (src->kind == vrReg && gas64InReg(src)) {
        int32_t r = gas64RealRegOf(src->reg);
        if (wd > ws) gas64WidenReg(r, src->dtype);
        gas64RegState[r] = dst->reg;
        return;
    }
    int32_t r = -1;
    Gas64Operand o = gas64Operand(src, wd > ws ? wd : ws);
    if (o.kind == Gas64Operand::inReg) {
        // an address, or a narrower memory value widened by its type
        gas64RegState[o.reg] = dst->reg;
        return;
    }
    r = newReg(dst);
    if (o.kind == Gas64Operand::isImm) {
        if (o.imm == 0) emit(std::string("xor ") + rn(r, 4) + ", " + rn(r, 4));
        else emit(std::string("mov ") + rn(r, 8) + ", " + std::to_string(o.imm));
        return;
    }
    // memory at least as wide as the destination: its low part
    int32_t w = wd;
    bool sign = gas64IsSigned(dst->dtype) && !isBool(dst->dtype);
    if (w >= 4) emit(std::string("mov ") + rn(r, w) + ", " + gas64SizeKeyword(w) + o.text);
    else emit(std::string(sign ? "movsx " : "movzx ") + rn(r, 4) + ", " + gas64SizeKeyword(w) + o.text);
}

// Any number to boolean: 1 when it is not 0.
static void toBool(VirtualReg *dst, VirtualReg *src) {
    int32_t ws = widthOf(src);
    Gas64Operand o = gas64Operand(src, ws);
    if (o.kind == Gas64Operand::isImm) {
        int32_t r = newReg(dst);
        emit(std::string("mov ") + rn(r, 4) + (o.imm != 0 ? ", 1" : ", 0"));
        return;
    }
    std::string text = o.kind == Gas64Operand::inMem ? gas64SizeKeyword(ws) + o.text : std::string(rn(o.reg, ws));
    emit("cmp " + text + ", 0");
    if (o.kind == Gas64Operand::inReg) gas64RegState[o.reg] = kregFree;
    int32_t r = newReg(dst);
    emit(std::string("setne ") + rn(r, 1));
}

// Boolean to any integer: true (any value but 0) becomes -1.
static void fromBool(VirtualReg *dst, VirtualReg *src) {
    Gas64Operand o = gas64Operand(src, 1);
    if (o.kind == Gas64Operand::isImm) {
        int32_t r = newReg(dst);
        emit(std::string("mov ") + rn(r, 8) + (o.imm != 0 ? ", -1" : ", 0"));
        return;
    }
    std::string text = o.kind == Gas64Operand::inMem ? "byte ptr " + o.text : std::string(rn(o.reg, 1));
    emit("cmp " + text + ", 0");
    if (o.kind == Gas64Operand::inReg) gas64RegState[o.reg] = kregFree;
    int32_t r = newReg(dst);
    emit("setne al");
    emit(std::string("movzx ") + rn(r, 4) + ", al");
    emit(std::string("neg ") + rn(r, 8));
}

void gas64EmitConvert(VirtualReg *dst, VirtualReg *src) {
    if (dst == nullptr || src == nullptr) return;
    if (dst->kind != vrReg) {
        gas64Fault("v1 in converting not a reg");
        return;
    }
    if (gas64DeferWiden(dst, src)) return;
    gas64ConvertNow(dst, src);
}

void gas64ConvertNow(VirtualReg *dst, VirtualReg *src) {
    if (isStruct(dst->dtype) || (isStruct(src->dtype) && typeLow(dst->dtype) == btString)) {
        // a structure is its memory: the destination stands for it
        *dst = *src;
        return;
    }
    bool dFloat = gas64IsFloat(dst->dtype), sFloat = gas64IsFloat(src->dtype);
    if (dFloat) {
        bool single = isSingle(dst->dtype);
        if (sFloat && isSingle(src->dtype) == single && src->kind == vrReg && gas64InReg(src)) {
            gas64RegState[gas64RealRegOf(src->reg)] = dst->reg;
            return;
        }
        gas64LoadFloat(src, "xmm0", dst->dtype);
        int32_t r = newReg(dst);
        emit(std::string(single ? "movd " : "movq ") + rn(r, single ? 4 : 8) + ", xmm0");
        return;
    }
    if (sFloat) {
        bool single = src->kind != vrImm && isSingle(src->dtype);
        gas64LoadFloat(src, "xmm0", single ? uint32_t(btSingle) : uint32_t(btDouble));
        int32_t r = newReg(dst);
        gas64FloatToInt(r, dst->dtype, single);
        return;
    }
    bool dBool = isBool(dst->dtype), sBool = isBool(src->dtype);
    if (dBool && !sBool) toBool(dst, src);
    else if (sBool && !dBool) fromBool(dst, src);
    else intToInt(dst, src);
}
