// ir-gas64-calls: the procedure frame (prologue, epilogue, incoming
// parameters copied into their frame slots) and the call sequence of both
// conventions: System V on linux (rdi, rsi, rdx, rcx, r8, r9 and
// xmm0-xmm7, the rest on the stack, results in rax, rdx, xmm0, xmm1) and
// Windows x64 elsewhere (four positions in rcx, rdx, r8, r9 or xmm0-xmm3,
// a home slot for each, the rest in slots above them).
#include <algorithm>
#include <vector>

#include "ir-gas64.h"
#include "ir.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-mangle.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

static const char *const sysvArgs[6] = {"rdi", "rsi", "rdx", "rcx", "r8", "r9"};
static const char *const winArgs[4] = {"rcx", "rdx", "r8", "r9"};

static void emit(const std::string &text) { gas64EmitLine(text); }

static std::string num(int64_t n) { return std::to_string(n); }

static std::string xmmName(int32_t n) { return "xmm" + num(n); }

// The k-th general argument register (0-based) of the module's convention.
static const char *argReg(int32_t k) {
    if (gas64IsSysV()) return k >= 0 && k < 6 ? sysvArgs[k] : "r11";
    return k >= 0 && k < 4 ? winArgs[k] : "r11";
}

// An XMM register no argument takes and the callee may change: System V
// passes floats in xmm0-xmm7, Windows x64 keeps xmm6-xmm15 for the caller.
static const char *scratchXmm() { return gas64IsSysV() ? "xmm15" : "xmm5"; }

static int64_t roundUp8(int64_t n) { return (n + 7) & ~int64_t(7); }

// ---- structure words ----

int32_t gas64UdtWordClasses(SymbolRecord *udt, int32_t cls[2]) {
    int64_t size = udt != nullptr ? udt->length : 8;
    int32_t words = int32_t((size + 7) / 8);
    int32_t code = udt != nullptr ? symtabUdtRegClass(udt) : 1;
    cls[0] = (code & 3) == 2 ? 1 : 0;
    cls[1] = (code & 12) == 8 ? 1 : 0;
    return code == 0 ? 0 : words;
}

void gas64ResultRegs(SymbolRecord *udt, const char *regs[2]) {
    static const char *const byRetClass[7][2] = {
        {"rax", "rdx"}, {"rax", "rdx"}, {"rax", "rdx"}, {"rax", "xmm0"},
        {"rax", "rdx"}, {"xmm0", "rax"}, {"xmm0", "xmm1"},
    };
    int32_t rc = udt != nullptr ? udt->udt.sysvRetClass : 0;
    if (rc > 0 && rc < 7) {
        regs[0] = byRetClass[rc][0];
        regs[1] = byRetClass[rc][1];
        return;
    }
    int32_t cls[2];
    gas64UdtWordClasses(udt, cls);
    int32_t ints = 0, sses = 0;
    static const char *const intRegs[2] = {"rax", "rdx"};
    static const char *const sseRegs[2] = {"xmm0", "xmm1"};
    for (int32_t w = 0; w < 2; w++) regs[w] = cls[w] ? sseRegs[sses++] : intRegs[ints++];
}

// Moves a word between a register of either class and memory.
static void moveWord(const char *reg, const std::string &mem, bool toMemory) {
    bool sse = reg[0] == 'x';
    if (toMemory) emit(std::string(sse ? "movq qword ptr " : "mov qword ptr ") + mem + ", " + reg);
    else emit(std::string(sse ? "movq " : "mov ") + reg + ", qword ptr " + mem);
}

// Loads the bytes of one structure word (1 to 8 of them) at [base+at] into
// a general register, reading no byte past them; r11 helps with odd sizes.
static void loadWordExact(const std::string &reg, const std::string &base, int64_t at, int64_t bytes) {
    std::string r32 = gas64Reg(reg.c_str(), 4);
    auto mem = [&](int64_t o) { return "[" + base + gas64Disp(at + o) + "]"; };
    switch (bytes) {
    case 1: emit("movzx " + r32 + ", byte ptr " + mem(0)); return;
    case 2: emit("movzx " + r32 + ", word ptr " + mem(0)); return;
    case 4: emit("mov " + r32 + ", dword ptr " + mem(0)); return;
    case 8: emit("mov " + reg + ", qword ptr " + mem(0)); return;
    default: break;
    }
    int64_t low = bytes > 4 ? 4 : 2;
    emit(low == 4 ? "mov " + r32 + ", dword ptr " + mem(0) : "movzx " + r32 + ", word ptr " + mem(0));
    for (int64_t o = low; o < bytes;) {
        int64_t piece = bytes - o >= 2 ? 2 : 1;
        emit(std::string("movzx r11d, ") + (piece == 2 ? "word ptr " : "byte ptr ") + mem(o));
        emit("shl r11, " + num(8 * o));
        emit("or " + reg + ", r11");
        o += piece;
    }
}

static void loadXmmExact(const std::string &xmm, const std::string &base, int64_t at, int64_t bytes) {
    emit(std::string(bytes <= 4 ? "movd " : "movq ") + xmm + ", " + (bytes <= 4 ? "dword ptr " : "qword ptr ") +
         "[" + base + gas64Disp(at) + "]");
}

// Copies bytes from [src] to [dst] (register-based texts such as "r11" or
// "rbp-48") through rax.
static void copyBytes(const std::string &src, const std::string &dst, int64_t bytes) {
    for (int64_t o = 0; o < bytes;) {
        int64_t piece = bytes - o >= 8 ? 8 : bytes - o >= 4 ? 4 : bytes - o >= 2 ? 2 : 1;
        const char *r = gas64Reg("rax", int32_t(piece));
        const char *kw = gas64SizeKeyword(int32_t(piece));
        emit(std::string("mov ") + r + ", " + kw + "[" + src + gas64Disp(o) + "]");
        emit(std::string("mov ") + kw + "[" + dst + gas64Disp(o) + "], " + r);
        o += piece;
    }
}

// ---- incoming parameters ----

static bool isVariadic(SymbolRecord *proc) {
    SymbolRecord *last = proc != nullptr ? proc->proc.params.tail : nullptr;
    return last != nullptr && last->param.mode == pmVarArg;
}

static bool isVaListValue(uint32_t dtype, SymbolRecord *subtype) {
    return typePtrDepth(dtype) == 0 && symtabVaListKind(dtype, subtype) == 3;
}

// The type a parameter travels as: a System V va_list record by value is
// passed as its address, like C's array form of the type.
static void passType(SymbolRecord *param, uint32_t *dtype, SymbolRecord **subtype) {
    TypeWord t;
    SymbolRecord *st;
    symtabParamPassType(param, &t, &st);
    if (isVaListValue(t, st)) t = typeAddPtr(btAny);
    *dtype = t;
    *subtype = st;
}

// One incoming parameter: its class, where it arrives, and its frame home.
struct InParam {
    SymbolRecord *var;       // null when the parameter is not used
    uint32_t dtype;
    SymbolRecord *subtype;
    Gas64ParamClass cls;
    int32_t gpr, xmm, pos;   // the counters after it was classified
    int64_t stackOfs;        // rbp offset of its stack copy (memory classes)
    bool copyFromAddr;       // a va_list record whose address arrives
};

static std::vector<InParam> incomingParams(SymbolRecord *proc) {
    std::vector<InParam> list;
    int32_t pos = 0, gpr = 0, xmm = 0;
    int64_t stack = 16;
    bool sysv = gas64IsSysV();
    auto add = [&](SymbolRecord *var, uint32_t dtype, SymbolRecord *subtype, bool copy) {
        InParam p{var, dtype, subtype, pcGpr, 0, 0, 0, 0, copy};
        p.cls = gas64ClassifyParam(dtype, subtype, pos, gpr, xmm);
        p.gpr = gpr;
        p.xmm = xmm;
        p.pos = pos;
        if (sysv) {
            if (p.cls == pcMemory) {
                p.stackOfs = stack;
                int64_t size = typeLow(dtype) == btStruct && typePtrDepth(dtype) == 0 && subtype != nullptr
                                   ? subtype->length : 8;
                stack += roundUp8(size);
            }
        } else {
            p.stackOfs = 16 + 8 * int64_t(pos - 1);
            stack = p.stackOfs + 8;
        }
        list.push_back(p);
    };
    if (symtabProcHasHiddenResult(proc)) {
        SymbolRecord *hidden = proc->proc.ext != nullptr ? proc->proc.ext->resultVar : nullptr;
        if (hidden != nullptr && gas64.frameSyms.count(hidden) == 0) hidden = nullptr;
        add(hidden, typeAddPtr(btAny), nullptr, false);
    }
    for (SymbolRecord *param = proc->proc.params.head; param != nullptr; param = param->next) {
        if (param->param.mode == pmVarArg) break;
        TypeWord t;
        SymbolRecord *st;
        symtabParamPassType(param, &t, &st);
        bool copy = isVaListValue(t, st);
        uint32_t dtype;
        SymbolRecord *subtype;
        passType(param, &dtype, &subtype);
        SymbolRecord *var = param->param.var;
        if (var != nullptr && gas64.frameSyms.count(var) == 0) var = nullptr;
        add(var, dtype, copy ? st : subtype, copy);
        if (copy) list.back().subtype = st;
    }
    gas64.paramGprCount = gpr;
    gas64.paramXmmCount = xmm;
    gas64.paramStackOffset = stack;
    return list;
}

void gas64CountNamedParams(SymbolRecord *proc) { incomingParams(proc); }

static int64_t paramSize(const InParam &p) {
    if (typeLow(p.dtype) == btStruct && typePtrDepth(p.dtype) == 0 && p.subtype != nullptr)
        return p.subtype->length;
    return gas64TypeSize(p.dtype, p.subtype);
}

// Stores the value of a general register into a parameter's home by the
// parameter's own size.
static void storeGpr(const char *reg, int64_t home, int64_t size) {
    int32_t width = size == 1 || size == 2 || size == 4 ? int32_t(size) : 8;
    emit(std::string("mov ") + gas64SizeKeyword(width) + "[rbp" + gas64Disp(home) + "], " + gas64Reg(reg, width));
}

static void storeXmm(const std::string &xmm, int64_t home, int64_t size) {
    emit(std::string(size == 4 ? "movd dword ptr " : "movq qword ptr ") + "[rbp" + gas64Disp(home) + "], " + xmm);
}

static void homeParam(const InParam &p) {
    SymbolRecord *var = p.var;
    int64_t home = var->offset;
    int64_t size = paramSize(p);
    bool sysv = gas64IsSysV();
    if (p.copyFromAddr) {
        // the address of the caller's record arrives: keep a copy of it
        if (p.cls == pcGpr) emit(std::string("mov r11, ") + argReg(p.gpr - 1));
        else emit("mov r11, qword ptr [rbp+" + num(p.stackOfs) + "]");
        copyBytes("r11", "rbp" + gas64Disp(home), p.subtype != nullptr ? p.subtype->length : 24);
        return;
    }
    bool udt = typeLow(p.dtype) == btStruct && typePtrDepth(p.dtype) == 0;
    switch (p.cls) {
    case pcGpr:
        if (udt && !sysv && size > 8) break;
        storeGpr(argReg((sysv ? p.gpr : p.pos) - 1), home, udt ? 8 : size);
        return;
    case pcXmm:
        storeXmm(xmmName((sysv ? p.xmm : p.pos) - 1), home, udt ? 8 : size);
        return;
    case pcGprPair:
        storeGpr(argReg(p.gpr - 2), home, 8);
        storeGpr(argReg(p.gpr - 1), home + 8, 8);
        return;
    case pcGprXmm:
        storeGpr(argReg(p.gpr - 1), home, 8);
        storeXmm(xmmName(p.xmm - 1), home + 8, 8);
        return;
    case pcXmmGpr:
        storeXmm(xmmName(p.xmm - 1), home, 8);
        storeGpr(argReg(p.gpr - 1), home + 8, 8);
        return;
    case pcXmmPair:
        storeXmm(xmmName(p.xmm - 2), home, 8);
        storeXmm(xmmName(p.xmm - 1), home + 8, 8);
        return;
    case pcRefInReg:
        emit(std::string("mov r11, ") + argReg(p.pos - 1));
        copyBytes("r11", "rbp" + gas64Disp(home), size);
        return;
    case pcRefOnStack:
        emit("mov r11, qword ptr [rbp+" + num(p.stackOfs) + "]");
        copyBytes("r11", "rbp" + gas64Disp(home), size);
        return;
    default: break;
    }
    // on the stack: a scalar's slot or the structure itself
    copyBytes("rbp+" + num(p.stackOfs), "rbp" + gas64Disp(home), udt ? size : (size < 8 ? size : 8));
}

void gas64HomeParams(SymbolRecord *proc) {
    if (gas64.vaSaveArea != 0) {
        for (int32_t k = 0; k < 6; k++) storeGpr(sysvArgs[k], gas64.vaSaveArea + 8 * k, 8);
        for (int32_t k = 0; k < 8; k++) storeXmm(xmmName(k), gas64.vaSaveArea + 48 + 16 * k, 8);
    } else if (gas64.isVariadicProc) {
        // the registers go into their home slots, beside the arguments
        // that follow them on the stack
        for (int32_t k = 0; k < 4; k++) storeGpr(winArgs[k], 16 + 8 * k, 8);
    }
    for (const InParam &p : incomingParams(proc)) {
        if (p.var == nullptr) continue;
        if (gas64.isVariadicProc && !gas64IsSysV() && p.cls != pcRefInReg && p.cls != pcRefOnStack) {
            copyBytes("rbp+" + num(p.stackOfs), "rbp" + gas64Disp(p.var->offset), paramSize(p) < 8 ? paramSize(p) : 8);
            continue;
        }
        homeParam(p);
    }
}

// ---- calls ----

struct OutArg {
    VirtualReg *vreg;
    uint32_t dtype;        // the type it is passed as
    SymbolRecord *subtype;
    bool byAddress;        // a va_list record: its address is passed
    bool vararg;           // passed for the "..." of a variadic callee
    Gas64ParamClass cls;
    int32_t gpr, xmm, pos; // the counters after it was classified
    int64_t stackOfs;      // rsp offset of its stack copy
};

static void takeArg(const QueuedArg *arg, void *context) {
    auto *args = static_cast<std::vector<OutArg> *>(context);
    VirtualReg *v = arg->vreg;
    OutArg a{v, v != nullptr ? v->dtype : uint32_t(btPointer), v != nullptr ? v->subtype : nullptr,
             false, false, pcGpr, 0, 0, 0, 0};
    SymbolRecord *param = arg->param;
    bool vararg = param == nullptr || param->symClass != scParam || param->param.mode == pmVarArg;
    a.vararg = vararg;
    if (!vararg) {
        TypeWord t;
        SymbolRecord *st;
        symtabParamPassType(param, &t, &st);
        a.dtype = t;
        a.subtype = st;
    } else if (typeLow(a.dtype) == btSingle) {
        a.dtype = btDouble;
    }
    if (isVaListValue(a.dtype, a.subtype) && v != nullptr && v->kind != vrReg) {
        a.byAddress = true;
        a.dtype = typeAddPtr(btAny);
    }
    args->push_back(a);
}

static bool isUdtValue(const OutArg &a) {
    return typeLow(a.dtype) == btStruct && typePtrDepth(a.dtype) == 0;
}

static int64_t udtSize(const OutArg &a) { return a.subtype != nullptr ? a.subtype->length : 8; }

// The address of a structure argument's memory. A REG vreg of a pointer
// type holds that address; any other REG vreg holds the structure itself
// in its slot (a result that came back in registers as a number).
static void structAddress(VirtualReg *v, const char *reg) {
    if (v->kind == vrReg && typePtrDepth(v->dtype) > 0) gas64LoadInt(v, reg);
    else gas64LoadAddress(v, reg);
}

static void loadIntArg(const OutArg &a, const char *reg) {
    VirtualReg *v = a.vreg;
    if (a.byAddress) {
        gas64LoadAddress(v, reg);
        return;
    }
    if (gas64IsFloat(v->dtype) && !gas64IsFloat(a.dtype)) {
        gas64LoadFloat(v, scratchXmm(), btDouble);
        emit(std::string("cvtsd2si ") + reg + ", " + std::string(scratchXmm()));
        return;
    }
    if (gas64IsFloat(v->dtype)) {
        // a float in a general register: its bits
        gas64LoadFloat(v, scratchXmm(), a.dtype);
        emit(std::string(typeLow(a.dtype) == btSingle ? "movd " : "movq ") +
             gas64Reg(reg, typeLow(a.dtype) == btSingle ? 4 : 8) + ", " + std::string(scratchXmm()));
        return;
    }
    if (!a.vararg && a.cls == pcGpr && gas64Width(a.dtype, a.subtype) == 4 &&
        gas64Width(v->dtype, v->subtype) >= 4 && v->kind != vrOfs) {
        // a 32-bit parameter is read in 32 bits (the rest is the callee's to ignore)
        Gas64Operand o = gas64Operand(v, 4);
        if (o.kind == Gas64Operand::isImm && int32_t(o.imm) == 0) emit(std::string("xor ") + gas64Reg(reg, 4) + ", " + gas64Reg(reg, 4));
        else if (o.kind == Gas64Operand::isImm) emit(std::string("mov ") + gas64Reg(reg, 4) + ", " + num(int32_t(o.imm)));
        else if (o.kind == Gas64Operand::inMem) emit(std::string("mov ") + gas64Reg(reg, 4) + ", dword ptr " + o.text);
        else emit(std::string("mov ") + gas64Reg(reg, 4) + ", " + gas64RegName(o.reg, 4));
        if (o.kind == Gas64Operand::inReg) gas64RegState[o.reg] = kregFree;
        return;
    }
    gas64LoadInt(v, reg);
}

// Classifies every argument and gives the stack arguments their offsets;
// gives the bytes the outgoing area takes.
static int64_t placeArgs(std::vector<OutArg> &args) {
    int32_t pos = 0, gpr = 0, xmm = 0;
    int64_t stack = 0;
    bool sysv = gas64IsSysV();
    for (OutArg &a : args) {
        a.cls = gas64ClassifyParam(a.dtype, a.subtype, pos, gpr, xmm);
        a.gpr = gpr;
        a.xmm = xmm;
        a.pos = pos;
        if (sysv) {
            if (a.cls == pcMemory) {
                a.stackOfs = stack;
                stack += isUdtValue(a) ? roundUp8(udtSize(a)) : 8;
            }
        } else {
            a.stackOfs = 8 * int64_t(pos - 1);
        }
    }
    if (!sysv) stack = 8 * int64_t(pos > 4 ? pos : 4);
    return (stack + 15) & ~int64_t(15);
}

static std::string rspText(int64_t o) { return "[rsp" + gas64Disp(o) + "]"; }

// A stack argument: its 8-byte slot or the structure's words, whatever
// registers its operand is addressed through.
static void storeStackArg(const OutArg &a) {
    std::string at = rspText(a.stackOfs);
    bool udt = isUdtValue(a);
    if (a.cls == pcRefOnStack) {
        int64_t copy = gas64FrameAlloc(udtSize(a), 16);
        structAddress(a.vreg, "r11");
        copyBytes("r11", "rbp" + gas64Disp(copy), udtSize(a));
        emit("lea rax, [rbp" + gas64Disp(copy) + "]");
        emit("mov qword ptr " + at + ", rax");
        return;
    }
    if (udt) {
        structAddress(a.vreg, "r11");
        if (a.cls == pcSmallUdtStack) {
            loadWordExact("rax", "r11", 0, udtSize(a) < 8 ? udtSize(a) : 8);
            emit("mov qword ptr " + at + ", rax");
        } else {
            copyBytes("r11", "rsp" + gas64Disp(a.stackOfs), udtSize(a));
        }
        return;
    }
    if (gas64IsFloat(a.dtype)) {
        // through an XMM register, so a single of any sign is stored whole
        gas64LoadFloat(a.vreg, scratchXmm(), a.dtype);
        emit(std::string(typeLow(a.dtype) == btSingle ? "movss dword ptr " : "movsd qword ptr ") + at + ", " + std::string(scratchXmm()));
        return;
    }
    loadIntArg(a, "rax");
    emit("mov qword ptr " + at + ", rax");
}

static void storeRegArgValue(const OutArg &a, bool variadicCallee);

// An argument register is about to be loaded: a value the allocator keeps
// there moves to another register first, unless it is the argument's own.
static void claimArgReg(const char *name, const OutArg &a) {
    int32_t reg = gas64RegIndex(name);
    if (reg < 0 || reg >= 16) return;
    VirtualReg *v = a.vreg;
    if (v->kind == vrReg && gas64InReg(v) && gas64RegState[reg] == v->reg && !isUdtValue(a)) return;
    gas64EvacuateReg(reg, -1);
}

// Loads a register argument; its registers are kept from then on until the
// call.
static void storeRegArg(const OutArg &a, bool variadicCallee, Gas64Scratch &kept) {
    bool sysv = gas64IsSysV();
    const char *first = nullptr, *second = nullptr;
    if ((a.cls != pcXmm && a.cls != pcXmmPair) || (!sysv && variadicCallee)) first = argReg((sysv ? a.gpr : a.pos) - 1);
    if (a.cls == pcGprPair) second = argReg(a.gpr - 2);
    if (first != nullptr) claimArgReg(first, a);
    if (second != nullptr) claimArgReg(second, a);
    storeRegArgValue(a, variadicCallee);
    if (first != nullptr) kept.hold(gas64RegIndex(first));
    if (second != nullptr) kept.hold(gas64RegIndex(second));
}

static void storeRegArgValue(const OutArg &a, bool variadicCallee) {
    bool sysv = gas64IsSysV();
    if (!isUdtValue(a)) {
        if (a.cls == pcXmm) {
            std::string x = xmmName((sysv ? a.xmm : a.pos) - 1);
            gas64LoadFloat(a.vreg, x.c_str(), a.dtype);
            // a variadic callee of Windows x64 reads floats from the general register
            if (!sysv && variadicCallee) emit(std::string("movq ") + argReg(a.pos - 1) + ", " + x);
        } else {
            loadIntArg(a, argReg((sysv ? a.gpr : a.pos) - 1));
        }
        return;
    }
    int64_t size = udtSize(a);
    if (a.cls == pcRefInReg) {
        int64_t copy = gas64FrameAlloc(size, 16);
        structAddress(a.vreg, "r11");
        copyBytes("r11", "rbp" + gas64Disp(copy), size);
        emit(std::string("lea ") + argReg(a.pos - 1) + ", [rbp" + gas64Disp(copy) + "]");
        return;
    }
    structAddress(a.vreg, "rax");
    int64_t high = size > 8 ? size - 8 : 0;
    int64_t low = size > 8 ? 8 : size;
    switch (a.cls) {
    case pcGpr: loadWordExact(argReg((sysv ? a.gpr : a.pos) - 1), "rax", 0, low); break;
    case pcXmm: loadXmmExact(xmmName((sysv ? a.xmm : a.pos) - 1), "rax", 0, low); break;
    case pcXmmPair:
        loadXmmExact(xmmName(a.xmm - 2), "rax", 0, 8);
        loadXmmExact(xmmName(a.xmm - 1), "rax", 8, high);
        break;
    case pcGprXmm:
        loadWordExact(argReg(a.gpr - 1), "rax", 0, 8);
        loadXmmExact(xmmName(a.xmm - 1), "rax", 8, high);
        break;
    case pcXmmGpr:
        loadXmmExact(xmmName(a.xmm - 1), "rax", 0, 8);
        loadWordExact(argReg(a.gpr - 1), "rax", 8, high);
        break;
    case pcGprPair:
        loadWordExact(argReg(a.gpr - 2), "rax", 0, 8);
        loadWordExact(argReg(a.gpr - 1), "rax", 8, high);
        break;
    default: break;
    }
}

static void emitCallSequence(SymbolRecord *proc, const std::string &target, VirtualReg *pointer,
                             VirtualReg *result, int32_t level) {
    gas64FlushPendingReads();
    std::vector<OutArg> args;
    irTakeQueuedArgs(level, takeArg, &args);
    // a pascal procedure's arguments are queued first parameter first; the
    // hidden result pointer, queued last, stays in front
    if (proc != nullptr && proc->symClass == scProc && proc->proc.callConv == ccPascal) {
        size_t first = !args.empty() && symtabProcHasHiddenResult(proc) ? 1 : 0;
        std::reverse(args.begin() + ptrdiff_t(first), args.end());
    }
    bool variadicCallee = isVariadic(proc);
    bool sysv = gas64IsSysV();
    int64_t stackBytes = placeArgs(args);
    // structures, stack arguments and the pointer of the call use r11 as
    // their scratch register
    Gas64Scratch kept;
    bool scratch = pointer != nullptr;
    for (const OutArg &a : args)
        if (a.vreg != nullptr && (isUdtValue(a) || a.byAddress || a.cls >= pcMemory)) scratch = true;
    if (scratch) kept.take(kregR11);
    gas64.argRegsBlocked = 1;
    if (stackBytes > 0) emit("sub rsp, " + num(stackBytes));
    // stack arguments first: their operands may be addressed through any
    // register, the argument registers included
    for (OutArg &a : args)
        if (a.vreg != nullptr && (a.cls >= pcMemory && a.cls != pcRefInReg)) storeStackArg(a);
    for (OutArg &a : args)
        if (a.vreg != nullptr && (a.cls < pcMemory || a.cls == pcRefInReg)) storeRegArg(a, variadicCallee, kept);
    // a variadic callee of Windows x64 finds its register arguments in
    // their home slots as well
    if (!sysv && variadicCallee)
        for (OutArg &a : args)
            if (a.vreg != nullptr && a.pos <= 4 && (a.cls < pcMemory || a.cls == pcRefInReg))
                emit("mov qword ptr " + rspText(8 * int64_t(a.pos - 1)) + ", " + argReg(a.pos - 1));
    int32_t xmmUsed = 0;
    for (OutArg &a : args) xmmUsed = a.xmm > xmmUsed ? a.xmm : xmmUsed;
    if (pointer != nullptr) gas64LoadInt(pointer, "r11");
    // what is left in the registers the call clobbers is kept elsewhere
    gas64KeepAcrossCall();
    gas64.argRegsBlocked = 0;
    // a variadic callee learns how many XMM registers carry arguments
    if (sysv && variadicCallee) emit("mov eax, " + num(xmmUsed < 8 ? xmmUsed : 8));
    emit(pointer != nullptr ? std::string("call r11") : "call " + target);
    if (stackBytes > 0) emit("add rsp, " + num(stackBytes));
    kept.release();
    if (result == nullptr) return;
    if (gas64IsFloat(result->dtype)) {
        gas64StoreFloat(result, "xmm0");
    } else if (typeLow(result->dtype) == btStruct && typePtrDepth(result->dtype) == 0) {
        const char *regs[2];
        gas64ResultRegs(result->subtype, regs);
        moveWord(regs[0], gas64MemText(result, 0), true);
        if (gas64TypeSize(result->dtype, result->subtype) > 8)
            moveWord(regs[1], gas64MemText(result, 8), true);
    } else {
        gas64StoreInt(result, "rax");
    }
}

void gas64EmitCall(SymbolRecord *proc, int32_t, VirtualReg *result, int32_t level) {
    emitCallSequence(proc, gas64SymName(proc), nullptr, result, level);
}

void gas64EmitCallIndirect(SymbolRecord *procType, VirtualReg *pointer, VirtualReg *result, int32_t,
                           int32_t level) {
    emitCallSequence(procType, "", pointer, result, level);
}

void gas64CallHelper(const char *name) {
    if (gas64IsSysV()) {
        emit("mov eax, 2");
        gas64EmitCallInsn(name, nullptr, 0);
        return;
    }
    // Windows x64: the doubles are in their positions' registers already;
    // the callee owns a home area of 32 bytes
    emit("sub rsp, 32");
    gas64EmitCallInsn(name, nullptr, 0);
    emit("add rsp, 32");
}
