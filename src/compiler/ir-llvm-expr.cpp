// ir-llvm-expr: operands as LLVM values. A memory operand is loaded, turned
// into an address or converted in place: a new REG operand receives the
// value, its instruction is written and its record is copied over the old
// one, which from then on names the new value.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "ir-llvm.h"
#include "ir.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

// ---- type tests ----

bool llbeIsPointer(TypeWord t) {
    return t != typeNone && typePtrDepth(t) > 0;
}

bool llbeIsFloat(TypeWord t) {
    return t != typeNone && !llbeIsPointer(t) && symtabTypeRow(t)->typeClass == typeClassFloat;
}

bool llbeIsSigned(TypeWord t) {
    return t != typeNone && !llbeIsPointer(t) && symtabTypeRow(t)->isSigned;
}

int32_t llbeTypeSize(TypeWord t) {
    if (t == typeNone) return 0;
    return symtabTypeRow(t)->size;
}

static bool isAggregate(TypeWord t) {
    int32_t b = typeBase(t);
    return !llbeIsPointer(t) && (b == btStruct || b == btString);
}

// The integer type as wide as a pointer.
static TypeWord intPtrType() {
    return btUinteger;
}

static VirtualReg *newReg(TypeWord t, SymbolRecord *st) {
    return irNewVregReg(typeLow(t), st);
}

// ---- operand texts ----

std::string llbeVregName(const VirtualReg *v) {
    return "%vr" + std::to_string(v->reg);
}

static double bitsToDouble(int64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// A single-precision constant must hold a value a float can represent.
std::string llbeFloatConstText(TypeWord dtype, int64_t bits) {
    double d = bitsToDouble(bits);
    if (typeLow(dtype) == btSingle) d = double(float(d));
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIX64, u);
    return text;
}

std::string llbeIntConstText(TypeWord dtype, SymbolRecord *subtype, int64_t value) {
    if (llbeIsPointer(dtype)) {
        if (value == 0) return "null";
        return "inttoptr (" + llbeTypeName(intPtrType(), nullptr) + " " + std::to_string(value) +
               " to " + llbeTypeName(typeLow(dtype), subtype) + ")";
    }
    // a boolean byte holds 0 or 1, whatever nonzero value stands for true
    if (typeLow(dtype) == btBoolean) return value != 0 ? "1" : "0";
    int32_t size = llbeTypeSize(dtype);
    if (size == 1) value = int8_t(value);
    else if (size == 2) value = int16_t(value);
    else if (size == 4) value = int32_t(value);
    return std::to_string(value);
}

std::string llbeVregOperand(const VirtualReg *v) {
    switch (v->kind) {
    case vrImm:
        if (llbeIsFloat(v->dtype)) return llbeFloatConstText(v->dtype, v->imm);
        return llbeIntConstText(v->dtype, v->subtype, v->imm);
    case vrReg:
        if (v->sym != nullptr) return llbeMangled(v->sym);
        return llbeVregName(v);
    default: return v->sym != nullptr ? llbeMangled(v->sym) : "undef";
    }
}

std::string llbeVregText(const VirtualReg *v) {
    std::string text;
    switch (v->kind) {
    case vrImm:
        if (llbeIsFloat(v->dtype)) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.16g", bitsToDouble(v->imm));
            text = buf;
        } else {
            text = std::to_string(v->imm);
        }
        break;
    case vrReg: text = v->sym != nullptr ? llbeSymbolName(v->sym) : "vr" + std::to_string(v->reg); break;
    default:
        if (v->sym != nullptr) text = llbeSymbolName(v->sym);
        break;
    }
    if (v->kind != vrImm && v->kind != vrReg && v->index != nullptr) {
        if (!text.empty()) text += "+";
        text += llbeVregText(v->index);
    }
    if (v->kind != vrImm && v->offset != 0) text += "+" + std::to_string(v->offset);
    return text;
}

static std::string typed(const VirtualReg *v) {
    return llbeTypeName(typeLow(v->dtype), v->subtype) + " " + llbeVregOperand(v);
}

// ---- addresses and loads ----

// The address of a symbol's storage and the pointer type it has there.
static std::string symbolAddress(SymbolRecord *sym, std::string *ptrType) {
    if (sym->symClass == scProc) {
        *ptrType = llbeProcSignature(sym, true, true) + "*";
        return llbeMangled(sym);
    }
    if (sym->symClass == scLabel) {
        std::string label = llbeMangled(sym);
        llbe.addressedLabels.push_back(label);
        *ptrType = "i8*";
        return "blockaddress(" + std::string(llbeMangled(llbe.proc)) + ", %" + label + ")";
    }
    llbeEnsureStorage(sym);
    if (sym->attrs & (saParamByDesc | saParamByVal | saParamByRef)) {
        // a parameter's slot holds the value as it arrives
        TypeWord t;
        SymbolRecord *st;
        symtabVarAccessType(sym, &t, &st);
        *ptrType = llbeTypeName(typeLow(t), st) + "*";
    } else {
        *ptrType = llbeVarType(sym) + "*";
    }
    return llbeMangled(sym);
}

// v becomes the pointer-sized integer value of the address in it plus the
// index operand and the byte offset, then the pointer (t, st).
static void addOffset(VirtualReg *v, TypeWord t, SymbolRecord *st, int64_t off, VirtualReg *index) {
    TypeWord ip = intPtrType();
    llbeSetVregType(v, ip, nullptr);
    if (index != nullptr) {
        VirtualReg *sum = newReg(ip, nullptr);
        llbeEmitBinary(opAdd, v, index, sum, nullptr);
        *v = *sum;
    }
    if (off != 0) {
        VirtualReg *sum = newReg(ip, nullptr);
        llbeEmitBinary(opAdd, v, irNewVregImmInt(ip, nullptr, off), sum, nullptr);
        *v = *sum;
    }
    llbeSetVregType(v, t, st);
}

void llbeAddressOf(VirtualReg *v) {
    if (v->kind == vrImm || v->kind == vrReg) return;
    TypeWord t = v->kind == vrOfs ? typeLow(v->dtype) : typeAddPtr(typeLow(v->dtype));
    SymbolRecord *st = v->subtype;
    int64_t off = v->offset;
    VirtualReg *x = v->index;
    if (v->kind == vrPtr) {
        if (x == nullptr) {
            *v = *irNewVregImmInt(t, st, off);
            return;
        }
        *v = *x;
        llbeLoadVreg(v);
        if (off != 0) addOffset(v, t, st, off, nullptr);
        else llbeSetVregType(v, t, st);
        return;
    }
    SymbolRecord *sym = v->sym;
    if (sym == nullptr) {
        *v = *irNewVregImmInt(t, st, off);
        return;
    }
    std::string ptrType;
    std::string addr = symbolAddress(sym, &ptrType);
    std::string want = llbeTypeName(t, st);
    VirtualReg idxCopy = x != nullptr ? *x : VirtualReg{};
    VirtualReg *idx = v->kind == vrIdx && x != nullptr ? &idxCopy : nullptr;
    if (idx != nullptr) llbeLoadVreg(idx);
    if (ptrType == want && idx == nullptr && off == 0 && sym->symClass != scLabel) {
        v->kind = vrReg;
        v->reg = -1;
        v->dtype = t;
        v->subtype = st;
        v->offset = 0;
        v->index = nullptr;
        return;
    }
    VirtualReg *r = newReg(typeAddPtr(btAny), nullptr);
    if (idx == nullptr && off == 0) {
        r->dtype = t;
        r->subtype = st;
        llbeInstr(llbeVregName(r) + " = bitcast " + ptrType + " " + addr + " to " + want);
        *v = *r;
        return;
    }
    r->dtype = intPtrType();
    llbeInstr(llbeVregName(r) + " = ptrtoint " + ptrType + " " + addr + " to " +
              llbeTypeName(intPtrType(), nullptr));
    *v = *r;
    addOffset(v, t, st, off, idx);
}

void llbeLoadVreg(VirtualReg *v) {
    switch (v->kind) {
    case vrImm:
    case vrReg: return;
    case vrOfs: llbeAddressOf(v); return;
    default: break;
    }
    TypeWord t = typeLow(v->dtype);
    SymbolRecord *st = v->subtype;
    llbeAddressOf(v);
    VirtualReg *r = newReg(t, st);
    std::string type = llbeTypeName(t, st);
    llbeInstr(llbeVregName(r) + " = load " + type + ", " + typed(v));
    *v = *r;
}

// ---- conversions ----

const char *llbeConvOpName(TypeWord to, TypeWord from) {
    bool toF = llbeIsFloat(to), fromF = llbeIsFloat(from);
    if (toF && fromF) return llbeTypeSize(to) < llbeTypeSize(from) ? "fptrunc" : "fpext";
    if (toF) return llbeIsSigned(from) ? "sitofp" : "uitofp";
    if (fromF) return llbeIsSigned(to) ? "fptosi" : "fptoui";
    bool toP = llbeIsPointer(to), fromP = llbeIsPointer(from);
    if (toP && !fromP) return "inttoptr";
    if (toP && fromP) return "bitcast";
    if (fromP) return "ptrtoint";
    int32_t ts = llbeTypeSize(to), fs = llbeTypeSize(from);
    if (ts == fs) return nullptr;
    if (ts < fs) return "trunc";
    return llbeIsSigned(from) ? "sext" : "zext";
}

// dst takes src's value but keeps its own type.
static void becomeValue(VirtualReg *dst, const VirtualReg *src) {
    TypeWord t = dst->dtype;
    SymbolRecord *st = dst->subtype;
    *dst = *src;
    dst->dtype = t;
    dst->subtype = st;
}

// A conversion of an immediate is folded into a new immediate.
static bool foldImmediate(VirtualReg *dst, VirtualReg *src, TypeWord to, TypeWord from) {
    if (src->kind != vrImm || isAggregate(to)) return false;
    bool toF = llbeIsFloat(to), fromF = llbeIsFloat(from);
    if (fromF && !toF) return false;
    int64_t value = src->imm;
    if (!fromF) {
        if (from == btBoolean && to != btBoolean) value = value != 0 ? -1 : 0;
        else if (to == btBoolean && from != btBoolean) value = value != 0 ? 1 : 0;
        if (toF) {
            double d;
            if (!llbeIsSigned(from) && llbeTypeSize(from) == 8) d = double(uint64_t(value));
            else if (!llbeIsSigned(from) && llbeTypeSize(from) == 4) d = double(uint32_t(value));
            else d = double(value);
            std::memcpy(&value, &d, sizeof d);
        } else if (!llbeIsPointer(to) && llbeTypeSize(to) < 8 && !llbeIsSigned(to) &&
                   llbeTypeSize(to) > 0) {
            value &= (int64_t(1) << (8 * llbeTypeSize(to))) - 1;
        }
    }
    VirtualReg *r = irNewVregImmInt(to, dst->subtype, value);
    *dst = *r;
    return true;
}

void llbeConvertInto(VirtualReg *dst, VirtualReg *src) {
    if (dst->kind != vrReg) {
        VirtualReg *r = newReg(dst->dtype, dst->subtype);
        llbeConvertInto(r, src);
        llbeStoreInto(dst, r);
        return;
    }
    TypeWord to = typeLow(dst->dtype), from = typeLow(src->dtype);
    llbeLoadVreg(src);
    if (foldImmediate(dst, src, to, from)) return;
    std::string T = llbeTypeName(to, dst->subtype);
    std::string F = llbeTypeName(from, src->subtype);
    std::string name = llbeVregName(dst);
    bool toBool = to == btBoolean, fromBool = from == btBoolean;
    if (fromBool && !toBool) {
        // true is -1 outside booleans
        VirtualReg *c = newReg(btBoolean, nullptr);
        llbeInstr(llbeVregName(c) + " = icmp ne i8 " + llbeVregOperand(src) + ", 0");
        if (llbeIsFloat(to)) {
            llbeInstr(name + " = sitofp i1 " + llbeVregName(c) + " to " + T);
        } else if (llbeIsPointer(to)) {
            VirtualReg *i = newReg(intPtrType(), nullptr);
            llbeInstr(llbeVregName(i) + " = sext i1 " + llbeVregName(c) + " to " +
                      llbeTypeName(intPtrType(), nullptr));
            llbeInstr(name + " = inttoptr " + typed(i) + " to " + T);
        } else {
            llbeInstr(name + " = sext i1 " + llbeVregName(c) + " to " + T);
        }
        return;
    }
    if (toBool && !fromBool) {
        // any non-zero value is true
        VirtualReg *c = newReg(btBoolean, nullptr);
        std::string test;
        if (llbeIsFloat(from)) test = " = fcmp une " + F + " " + llbeVregOperand(src) + ", 0.0";
        else if (llbeIsPointer(from)) test = " = icmp ne " + F + " " + llbeVregOperand(src) + ", null";
        else test = " = icmp ne " + F + " " + llbeVregOperand(src) + ", 0";
        llbeInstr(llbeVregName(c) + test);
        llbeInstr(name + " = zext i1 " + llbeVregName(c) + " to i8");
        return;
    }
    if (!llbeIsFloat(to) && llbeIsFloat(from) && !isAggregate(to)) {
        bool single = from == btSingle;
        VirtualReg *r = newReg(from, nullptr);
        llbeMarkIntrinsic(single ? liNearbyintF : liNearbyintD);
        llbeInstr(llbeVregName(r) + " = call " +
                  (single ? "float @llvm.nearbyint.f32(float " : "double @llvm.nearbyint.f64(double ") +
                  llbeVregOperand(src) + ")");
        *src = *r;
    }
    const char *op = llbeConvOpName(to, from);
    if (op == nullptr || T == F || isAggregate(to) || isAggregate(from)) {
        becomeValue(dst, src);
        return;
    }
    llbeInstr(name + " = " + op + " " + F + " " + llbeVregOperand(src) + " to " + T);
}

void llbeSetVregType(VirtualReg *v, uint32_t dtype, SymbolRecord *subtype) {
    if (v == nullptr) return;
    if (typeLow(v->dtype) == typeLow(dtype) && v->subtype == subtype) return;
    VirtualReg *r = newReg(dtype, subtype);
    llbeConvertInto(r, v);
    *v = *r;
}

// ---- stores ----

void llbeStoreInto(VirtualReg *dst, VirtualReg *src) {
    llbeLoadVreg(src);
    if (dst->kind == vrReg || dst->kind == vrImm) {
        // a value, not a place: it takes the converted value
        VirtualReg *r = newReg(dst->dtype, dst->subtype);
        llbeConvertInto(r, src);
        *dst = *r;
        return;
    }
    llbeSetVregType(src, typeLow(dst->dtype), dst->subtype);
    llbeAddressOf(dst);
    std::string type = llbeTypeName(typeRemovePtr(typeLow(dst->dtype)), dst->subtype);
    // llc keeps x87 values at full width in registers and may hand a stored
    // value on to the next read of the variable without the rounding the
    // store makes; a store into a SINGLE or DOUBLE rounds to its type.
    TypeWord stored = typeRemovePtr(typeLow(dst->dtype));
    bool x87 = coreCpuFamily() == afX86 && (stored == btSingle || stored == btDouble);
    llbeInstr(std::string(x87 ? "store volatile " : "store ") + type + " " + llbeVregOperand(src) +
              ", " + typed(dst));
}

// ---- binary instructions ----

static bool isRelational(int32_t op) {
    return op >= opEq && op <= opLe;
}

static std::string comparePredicate(int32_t op, TypeWord t) {
    static const char *const fl[] = {"oeq", "ogt", "olt", "une", "oge", "ole"};
    static const char *const si[] = {"eq", "sgt", "slt", "ne", "sge", "sle"};
    static const char *const un[] = {"eq", "ugt", "ult", "ne", "uge", "ule"};
    int32_t k = op - opEq;
    if (llbeIsFloat(t)) return std::string("fcmp ") + fl[k];
    return std::string("icmp ") + (llbeIsSigned(t) ? si[k] : un[k]);
}

static const char *arithName(int32_t op, TypeWord t) {
    bool f = llbeIsFloat(t), s = llbeIsSigned(t);
    switch (op) {
    case opAdd: return f ? "fadd" : "add";
    case opSub: return f ? "fsub" : "sub";
    case opMul: return f ? "fmul" : "mul";
    case opDiv: return f ? "fdiv" : (s ? "sdiv" : "udiv");
    case opIntDiv: return f ? "fdiv" : (s ? "sdiv" : "udiv");
    case opMod: return f ? "frem" : (s ? "srem" : "urem");
    case opAnd: return "and";
    case opOr: return "or";
    case opXor: return "xor";
    case opShl: return "shl";
    case opShr: return s ? "ashr" : "lshr";
    default: return "";
    }
}

static void emitInstr(const VirtualReg *dst, const std::string &name, TypeWord t, SymbolRecord *st,
                      const std::string &a, const std::string &b) {
    llbeInstr(llbeVregName(dst) + " = " + name + " " + llbeTypeName(t, st) + " " + a + ", " + b);
}

// An integer division or remainder dst = x op y in the type t. LLVM leaves
// a division by zero and the smallest value divided by -1 undefined (llc
// may drop them), so a divisor not known to be safe is checked: zero calls
// the module's zq_DivByZero, which raises SIGFPE as the divide instruction
// does; a signed division by -1 divides by 1 instead, and the quotient is
// then negated (wrapping), the remainder 0.
static void emitGuardedDivision(int32_t op, const VirtualReg *dst, TypeWord t, SymbolRecord *st,
                                const std::string &x, const std::string &y, bool known,
                                int64_t divisor) {
    bool s = llbeIsSigned(t);
    std::string type = llbeTypeName(t, st);
    if (!known || divisor == 0) {
        VirtualReg *zero = newReg(btBoolean, nullptr);
        llbeInstr(llbeVregName(zero) + " = icmp eq " + type + " " + y + ", 0");
        std::string trap = ".Lb" + std::to_string(llbe.freshLabels++);
        std::string go = ".Lb" + std::to_string(llbe.freshLabels++);
        llbeTerminator("br i1 " + llbeVregName(zero) + ", label %" + trap + ", label %" + go);
        llbeLabelLine(trap);
        llbeInstr("call void @zq_DivByZero()");
        llbeTerminator("unreachable");
        llbeLabelLine(go);
        llbe.divisionGuarded = true;
    }
    if (!s || (known && divisor != -1)) {
        emitInstr(dst, arithName(op, t), t, st, x, y);
        return;
    }
    VirtualReg *minusOne = newReg(btBoolean, nullptr);
    llbeInstr(llbeVregName(minusOne) + " = icmp eq " + type + " " + y + ", -1");
    VirtualReg *safe = newReg(t, st);
    llbeInstr(llbeVregName(safe) + " = select i1 " + llbeVregName(minusOne) + ", " + type + " 1, " +
              type + " " + y);
    if (op == opMod) {
        emitInstr(dst, "srem", t, st, x, llbeVregName(safe));
        return;
    }
    VirtualReg *q = newReg(t, st);
    emitInstr(q, "sdiv", t, st, x, llbeVregName(safe));
    VirtualReg *neg = newReg(t, st);
    emitInstr(neg, "sub", t, st, "0", llbeVregName(q));
    llbeInstr(llbeVregName(dst) + " = select i1 " + llbeVregName(minusOne) + ", " + type + " " +
              llbeVregName(neg) + ", " + type + " " + llbeVregName(q));
}

// A constant divisor as the type t reads it.
static int64_t divisorIn(TypeWord t, int64_t value) {
    int32_t bits = 8 * llbeTypeSize(t);
    if (bits <= 0 || bits >= 64) return value;
    uint64_t low = uint64_t(value) & ((uint64_t(1) << bits) - 1);
    if (llbeIsSigned(t) && (low >> (bits - 1)) != 0) low |= ~uint64_t(0) << bits;
    return int64_t(low);
}

// One instruction dst = a op b in the type (t, st); a and b are loaded and
// converted to it first. Pointer arithmetic runs on the pointer-sized integer.
static void emitBinaryInstr(int32_t op, VirtualReg *a, VirtualReg *b, VirtualReg *dst, TypeWord t,
                            SymbolRecord *st) {
    llbeLoadVreg(a);
    llbeLoadVreg(b);
    if (llbeIsPointer(t) && !isRelational(op)) {
        TypeWord ip = intPtrType();
        llbeSetVregType(a, ip, nullptr);
        llbeSetVregType(b, ip, nullptr);
        VirtualReg *r = newReg(ip, nullptr);
        emitBinaryInstr(op, a, b, r, ip, nullptr);
        VirtualReg *p = newReg(t, st);
        p->reg = dst->reg;
        llbeConvertInto(p, r);
        becomeValue(dst, p);
        return;
    }
    bool knownDivisor = b->kind == vrImm;
    int64_t divisor = divisorIn(t, b->imm);
    llbeSetVregType(a, t, st);
    llbeSetVregType(b, t, st);
    std::string x = llbeVregOperand(a), y = llbeVregOperand(b);
    if ((op == opIntDiv || op == opMod) && !llbeIsFloat(t)) {
        emitGuardedDivision(op, dst, t, st, x, y, knownDivisor, divisor);
        return;
    }
    bool boolean = typeLow(t) == btBoolean;
    std::string ones = boolean ? "1" : "-1";
    switch (op) {
    case opEqv: {
        VirtualReg *m = newReg(t, st);
        emitInstr(m, "xor", t, st, x, y);
        emitInstr(dst, "xor", t, st, llbeVregName(m), ones);
        return;
    }
    case opImp: {
        VirtualReg *m = newReg(t, st);
        emitInstr(m, "xor", t, st, x, ones);
        emitInstr(dst, "or", t, st, llbeVregName(m), y);
        return;
    }
    case opShl:
    case opShr: {
        // the count is taken modulo the width, as the other backends do
        VirtualReg *m = newReg(t, st);
        emitInstr(m, "and", t, st, y, std::to_string(8 * llbeTypeSize(t) - 1));
        y = llbeVregName(m);
        break;
    }
    default: break;
    }
    if (isRelational(op)) {
        emitInstr(dst, comparePredicate(op, t), t, st, x, y);
        return;
    }
    emitInstr(dst, arithName(op, t), t, st, x, y);
}

// The type two operands are compared in.
static void compareType(const VirtualReg *a, const VirtualReg *b, TypeWord *t, SymbolRecord **st) {
    const VirtualReg *from = (a->kind == vrImm && b->kind != vrImm) ? b : a;
    *t = typeLow(from->dtype);
    *st = from->subtype;
}

void llbeEmitBinary(int32_t op, VirtualReg *a, VirtualReg *b, VirtualReg *dst, SymbolRecord *label) {
    if (label != nullptr) {
        TypeWord t;
        SymbolRecord *st;
        compareType(a, b, &t, &st);
        VirtualReg *c = newReg(btBoolean, nullptr);
        emitBinaryInstr(op, a, b, c, t, st);
        std::string next = ".Lb" + std::to_string(llbe.freshLabels++);
        llbeTerminator("br i1 " + llbeVregName(c) + ", label %" + llbeMangled(label) + ", label %" +
                       next);
        llbeLabelLine(next);
        return;
    }
    VirtualReg saved = *a;
    bool inPlace = dst == nullptr; // x = x op y
    if (inPlace) dst = newReg(a->dtype, a->subtype);
    if (isRelational(op)) {
        TypeWord t;
        SymbolRecord *st;
        compareType(a, b, &t, &st);
        VirtualReg *c = newReg(btBoolean, nullptr);
        emitBinaryInstr(op, a, b, c, t, st);
        TypeWord dt = typeLow(dst->dtype);
        std::string ext = dt == btBoolean ? " = zext i1 " : " = sext i1 ";
        if (llbeIsFloat(dt)) ext = " = sitofp i1 ";
        llbeInstr(llbeVregName(dst) + ext + llbeVregName(c) + " to " +
                  llbeTypeName(dt, dst->subtype));
    } else {
        emitBinaryInstr(op, a, b, dst, typeLow(dst->dtype), dst->subtype);
    }
    if (inPlace) llbeStoreInto(&saved, dst);
}
