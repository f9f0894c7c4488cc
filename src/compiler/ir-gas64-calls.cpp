// ir-gas64-calls: the procedure frame (prologue, epilogue, incoming
// parameters copied into their frame slots) and the System V call
// sequence: arguments in rdi, rsi, rdx, rcx, r8, r9 and xmm0-xmm7, the
// rest on the stack, results in rax, rdx and xmm0.
#include <vector>

#include "ir-gas64.h"
#include "ir.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-mangle.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

static const char *const gprArgs[6] = {"rdi", "rsi", "rdx", "rcx", "r8", "r9"};

static void emit(const std::string &text) { gas64EmitLine(text); }

static std::string disp(int64_t n) {
    if (n == 0) return "";
    return n > 0 ? "+" + std::to_string(n) : std::to_string(n);
}

// ---- structure classes ----

int32_t gas64UdtWordClasses(SymbolRecord *udt, int32_t cls[2]) {
    int64_t size = udt != nullptr ? udt->length : 8;
    int32_t words = int32_t((size + 7) / 8);
    int32_t code = udt != nullptr ? symtabUdtRegClass(udt) : 1;
    cls[0] = (code & 3) == 2 ? 1 : 0;
    cls[1] = (code & 12) == 8 ? 1 : 0;
    return words;
}

void gas64ResultRegs(SymbolRecord *udt, const char *regs[2]) {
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

// ---- the frame ----

void gas64ProcBegin(SymbolRecord *proc, SymbolRecord *) {
    irResetVregNumbers();
    gas64.proc = proc;
    gas64.frameSize = 0;
    gas64.vregSlots.clear();
    gas64.frameSyms.clear();
    gas64.params.clear();
    gas64.resultSlot = 0;
    gas64.resultType = typeNone;
    gas64.procHeadText.clear();
    gas64.procBodyText.clear();
    gas64.procTailText.clear();
    gas64.sectionSel = g64ProcBody;
}

// A parameter variable's register class: 0 integer, 1 float, 2 memory.
struct ParamPlace {
    SymbolRecord *var;
    int32_t cls;
    int32_t words;      // eight-byte words it takes
    int32_t wordCls[2]; // a structure's word classes
};

static ParamPlace placeOfVar(SymbolRecord *var) {
    ParamPlace p{var, 0, 1, {0, 0}};
    if (var->attrs & saParamByVal) {
        if (typeLow(var->type) == btStruct) {
            int64_t size = var->length;
            p.words = gas64UdtWordClasses(var->subtype, p.wordCls);
            if (size > 16) p.cls = 2;
        } else if (gas64IsFloat(var->type)) {
            p.cls = 1;
        }
    }
    return p;
}

static void storeIncoming(const ParamPlace &p, int32_t &gpr, int32_t &xmm, int64_t &stack) {
    SymbolRecord *var = p.var;
    std::string slot = "[rbp" + disp(var->offset) + "]";
    bool single = typeLow(var->type) == btSingle;
    if (p.cls == 1 && xmm < 8) {
        emit(std::string(single ? "movss dword ptr " : "movsd qword ptr ") + slot + ", xmm" +
             std::to_string(xmm++));
        return;
    }
    if (p.cls == 0) {
        int32_t needInt = 0, needSse = 0;
        for (int32_t w = 0; w < p.words; w++) (p.wordCls[w] ? needSse : needInt)++;
        if (gpr + needInt <= 6 && xmm + needSse <= 8) {
            for (int32_t w = 0; w < p.words; w++) {
                std::string at = "[rbp" + disp(var->offset + 8 * w) + "]";
                if (p.wordCls[w]) moveWord(("xmm" + std::to_string(xmm++)).c_str(), at, true);
                else moveWord(gprArgs[gpr++], at, true);
            }
            return;
        }
    }
    int32_t words = p.cls == 1 ? 1 : p.words;
    for (int32_t w = 0; w < words; w++) {
        emit("mov rax, qword ptr [rbp+" + std::to_string(stack + 8 * w) + "]");
        emit("mov qword ptr [rbp" + disp(var->offset + 8 * w) + "], rax");
    }
    stack += 8 * words;
}

static void writePrologue(SymbolRecord *proc) {
    std::string name = gas64SymName(proc);
    gas64.sectionSel = g64ProcHead;
    gas64.lastSection.clear();
    gas64SetSection(".text");
    emit(".balign 16");
    if (proc->attrs & saPublic) emit(".globl " + name);
    emit(".type " + name + ", @function");
    gas64EmitRaw(name + ":");
    if (proc->procFlags & pfNaked) return;
    emit("push rbp");
    emit("mov rbp, rsp");
    int64_t frame = (gas64.frameSize + 15) & ~int64_t(15);
    if (frame > 0) emit("sub rsp, " + std::to_string(frame));
    int32_t gpr = 0, xmm = 0;
    int64_t stack = 16;
    SymbolRecord *hidden = symtabProcHasHiddenResult(proc) && proc->proc.ext != nullptr
                               ? proc->proc.ext->resultVar
                               : nullptr;
    if (hidden != nullptr && gas64.frameSyms.count(hidden) != 0) {
        ParamPlace p{hidden, 0, 1, {0, 0}};
        storeIncoming(p, gpr, xmm, stack);
    } else if (symtabProcHasHiddenResult(proc)) {
        gpr++;
    }
    for (SymbolRecord *param = proc->proc.params.head; param != nullptr; param = param->next) {
        if (param->param.mode == pmVarArg) break;
        SymbolRecord *var = param->param.var;
        if (var == nullptr || gas64.frameSyms.count(var) == 0) {
            // an unused parameter still takes its register
            TypeWord t;
            SymbolRecord *st;
            symtabParamPassType(param, &t, &st);
            if (gas64IsFloat(t)) xmm++;
            else gpr++;
            continue;
        }
        storeIncoming(placeOfVar(var), gpr, xmm, stack);
    }
}

static void writeEpilogue(SymbolRecord *proc) {
    gas64.sectionSel = g64ProcTail;
    if (!(proc->procFlags & pfNaked)) {
        uint32_t t = gas64.resultType;
        if (gas64.resultSlot != 0) {
            std::string slot = "[rbp" + disp(gas64.resultSlot) + "]";
            if (gas64IsFloat(t)) {
                emit(std::string(typeLow(t) == btSingle ? "movss xmm0, dword ptr " : "movsd xmm0, qword ptr ") + slot);
            } else {
                if (typeLow(t) == btStruct && typePtrDepth(t) == 0) {
                    const char *regs[2];
                    gas64ResultRegs(gas64.resultSubtype, regs);
                    moveWord(regs[0], slot, false);
                    moveWord(regs[1], "[rbp" + disp(gas64.resultSlot + 8) + "]", false);
                } else {
                    emit("mov rax, qword ptr " + slot);
                }
            }
        }
        emit("mov rsp, rbp");
        emit("pop rbp");
        emit("ret");
    }
    std::string name = gas64SymName(proc);
    emit(".size " + name + ", .-" + name);
}

void gas64ProcEnd(SymbolRecord *proc, SymbolRecord *, SymbolRecord *) {
    writePrologue(proc);
    writeEpilogue(proc);
    gas64.procText += gas64.procHeadText;
    gas64.procText += gas64.procBodyText;
    gas64.procText += gas64.procTailText;
    gas64.procHeadText.clear();
    gas64.procBodyText.clear();
    gas64.procTailText.clear();
    gas64.sectionSel = g64Header;
    gas64.lastSection = ".text";
    gas64.proc = nullptr;
    irFreeAllVregs();
}

// ---- calls ----

struct OutArg {
    VirtualReg *vreg;
    uint32_t type;     // the type it is passed as
    SymbolRecord *subtype;
    int32_t cls;       // 0 integer, 1 float, 2 memory
    int32_t words;
    int32_t wordCls[2];
    int32_t reg;       // first register (0 when in registers), -1 on the stack
    int32_t regs[2];   // a structure's word registers: 0..5 integer, 16.. SSE
    int64_t stackOfs;  // rsp offset when on the stack
};

static void takeArg(const QueuedArg *arg, void *context) {
    auto *args = static_cast<std::vector<OutArg> *>(context);
    OutArg a{arg->vreg, arg->vreg != nullptr ? arg->vreg->dtype : uint32_t(btPointer),
             arg->vreg != nullptr ? arg->vreg->subtype : nullptr, 0, 1, {0, 0}, -1, {0, 0}, 0};
    SymbolRecord *param = arg->param;
    bool vararg = param == nullptr || param->symClass != scParam || param->param.mode == pmVarArg;
    if (!vararg) {
        TypeWord t;
        SymbolRecord *st;
        symtabParamPassType(param, &t, &st);
        a.type = t;
        a.subtype = st;
    } else if (typeLow(a.type) == btSingle) {
        a.type = btDouble;
    }
    if (typeLow(a.type) == btStruct && typePtrDepth(a.type) == 0) {
        int64_t size = a.subtype != nullptr ? a.subtype->length : 8;
        a.words = gas64UdtWordClasses(a.subtype, a.wordCls);
        a.cls = size > 16 ? 2 : 3;
    } else if (gas64IsFloat(a.type)) {
        a.cls = 1;
    }
    args->push_back(a);
}

// The address of a structure argument's memory.
static void structAddress(VirtualReg *v, const char *reg) {
    if (v->kind == vrReg && typeLow(v->dtype) != btStruct) gas64LoadInt(v, reg);
    else gas64LoadAddress(v, reg);
}

static void loadIntArg(OutArg &a, const char *reg) {
    VirtualReg *v = a.vreg;
    if (gas64IsFloat(v->dtype)) {
        gas64LoadFloat(v, "xmm15", btDouble);
        emit(std::string("cvtsd2si ") + reg + ", xmm15");
        return;
    }
    gas64LoadInt(v, reg);
}

static void placeArgs(std::vector<OutArg> &args, int32_t *xmmUsed, int64_t *stackBytes) {
    int32_t gpr = 0, xmm = 0;
    int64_t stack = 0;
    for (OutArg &a : args) {
        int32_t needInt = 0, needSse = 0;
        if (a.cls == 3)
            for (int32_t w = 0; w < a.words; w++) (a.wordCls[w] ? needSse : needInt)++;
        if (a.cls == 3 && gpr + needInt <= 6 && xmm + needSse <= 8) {
            a.reg = 0;
            for (int32_t w = 0; w < a.words; w++) a.regs[w] = a.wordCls[w] ? 16 + xmm++ : gpr++;
        } else if (a.cls == 1 && xmm < 8) {
            a.reg = xmm++;
        } else if (a.cls == 0 && gpr + a.words <= 6) {
            a.reg = gpr;
            gpr += a.words;
        } else {
            a.stackOfs = stack;
            stack += 8 * (a.cls == 1 ? 1 : a.words);
        }
    }
    *xmmUsed = xmm;
    *stackBytes = (stack + 15) & ~int64_t(15);
}

static void emitCallSequence(const std::string &target, VirtualReg *pointer, VirtualReg *result,
                             int32_t level) {
    std::vector<OutArg> args;
    irTakeQueuedArgs(level, takeArg, &args);
    std::vector<OutArg> &ordered = args;
    int32_t xmmUsed = 0;
    int64_t stackBytes = 0;
    placeArgs(ordered, &xmmUsed, &stackBytes);
    if (stackBytes > 0) emit("sub rsp, " + std::to_string(stackBytes));
    // stack arguments first: their copies use rsi, rdi and rcx
    for (OutArg &a : ordered) {
        if (a.reg >= 0 || a.vreg == nullptr) continue;
        std::string at = "[rsp" + disp(a.stackOfs) + "]";
        if (a.cls == 1) {
            gas64LoadFloat(a.vreg, "xmm0", a.type);
            emit(std::string(typeLow(a.type) == btSingle ? "movss dword ptr " : "movsd qword ptr ") + at + ", xmm0");
        } else if (typeLow(a.type) == btStruct && typePtrDepth(a.type) == 0) {
            structAddress(a.vreg, "rsi");
            emit("lea rdi, " + at);
            emit("mov rcx, " + std::to_string(8 * a.words));
            emit("rep movsb");
        } else {
            loadIntArg(a, "rax");
            emit("mov qword ptr " + at + ", rax");
        }
    }
    for (OutArg &a : ordered) {
        if (a.reg < 0 || a.vreg == nullptr) continue;
        if (a.cls == 1) {
            gas64LoadFloat(a.vreg, ("xmm" + std::to_string(a.reg)).c_str(), a.type);
        } else if (typeLow(a.type) == btStruct && typePtrDepth(a.type) == 0) {
            structAddress(a.vreg, "rax");
            for (int32_t w = 0; w < a.words; w++) {
                std::string reg = a.regs[w] >= 16 ? "xmm" + std::to_string(a.regs[w] - 16)
                                                  : std::string(gprArgs[a.regs[w]]);
                moveWord(reg.c_str(), "[rax" + disp(8 * w) + "]", false);
            }
        } else {
            loadIntArg(a, gprArgs[a.reg]);
        }
    }
    if (pointer != nullptr) {
        gas64LoadInt(pointer, "r11");
        emit("mov eax, " + std::to_string(xmmUsed));
        emit("call r11");
    } else {
        emit("mov eax, " + std::to_string(xmmUsed));
        emit("call " + target);
    }
    if (stackBytes > 0) emit("add rsp, " + std::to_string(stackBytes));
    if (result == nullptr) return;
    if (gas64IsFloat(result->dtype)) {
        gas64StoreFloat(result, "xmm0");
    } else if (typeLow(result->dtype) == btStruct) {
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
    emitCallSequence(gas64SymName(proc), nullptr, result, level);
}

void gas64EmitCallIndirect(SymbolRecord *, VirtualReg *pointer, VirtualReg *result, int32_t,
                           int32_t level) {
    emitCallSequence("", pointer, result, level);
}

void gas64CallHelper(const char *name) {
    emit("mov eax, 2");
    emit(std::string("call ") + name);
}

void gas64EmitVarArgOp(int32_t op, VirtualReg *, VirtualReg *, VirtualReg *) {
    gas64Fault("variadic list operation " + std::to_string(op));
}
