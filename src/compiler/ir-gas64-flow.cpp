// ir-gas64-flow: labels, jumps, GOSUB, jump tables, the block operations
// (clear, copy, swap) and inline assembly of the 64-bit backend. Labels and
// jumps keep the held values where every path into a label expects them
// (ir-gas64-regs); a jump whose targets are not known, GOSUB and inline
// assembly find every value in its slot.
#include <cstring>

#include "ir-gas64.h"
#include "symb-mangle.h"
#include "symb-type.h"
#include "symb.h"

static void emit(const std::string &text) { gas64EmitLine(text); }

static std::string num(int64_t n) { return std::to_string(n); }

// ---- labels and jumps ----

void gas64EmitLabel(SymbolRecord *label) {
    if (label == nullptr) return;
    gas64FlushPending();
    gas64ReconcileAtLabel(label);
    // a GOSUB target runs with its return address and this dummy above the
    // caller's frame, so the stack keeps the 16-byte alignment of calls
    if (label->symClass == scLabel && label->label.gosubTarget != 0)
        emit("push rax #dummy push for gosub");
}

void gas64EmitGosubReturn(int32_t) {
    gas64FlushPending();
    gas64FlushRegs();
    emit("pop rax # dummy pop for gosub");
    emit("ret");
    gas64EndsFlow();
}

// ON ... GOSUB pushes its return address before the jump through the
// table; the target's RETURN comes back to it.
void gas64EmitStackOp(int32_t op, VirtualReg *value, int32_t) {
    gas64FlushPending(value);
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
    // a branch on a value leaves it to its test
    gas64FlushPending(op == opJne || op == opJeq ? gas64FlagValue() : nullptr);
    std::string name = gas64LabelName(label);
    switch (op) {
    case opJmp:
        gas64MarkBranchRegs(label);
        emit("jmp " + name);
        gas64EndsFlow();
        break;
    case opCall:
        // the subroutine may use every register
        gas64FlushRegs();
        gas64MarkBranchRegs(label);
        emit("call " + name);
        break;
    case opJne:
    case opJeq:
        // on the value of the operation before
        if (!gas64TestFlagValue()) gas64Fault("branch on the flags without a value");
        gas64MarkBranchRegs(label);
        emit(std::string(op == opJne ? "jne " : "je ") + name);
        break;
    default: gas64Fault("branch " + num(op)); break;
    }
    gas64.pendingResultReg = 0;
}

void gas64EmitJumpIndirect(VirtualReg *pointer) {
    gas64FlushPending(pointer);
    // a handler address the comparison before has just read
    int32_t r;
    if (pointer != nullptr && pointer->kind == vrReg && gas64.heldLines > 0 && pointer->reg == gas64.heldVreg) {
        r = gas64.heldReg;
        gas64RegState[r] = kregReserved;
        gas64FlushRegs();
        gas64RegState[r] = kregFree;
        gas64.heldLines = 0;
        gas64.heldVreg = -2;
        emit(std::string("jmp ") + gas64RegName(r, 8));
    } else if (pointer != nullptr && gas64InReg(pointer)) {
        r = gas64RealRegOf(pointer->reg);
        gas64RegState[r] = kregReserved;
        gas64FlushRegs();
        gas64RegState[r] = kregFree;
        emit(std::string("jmp ") + gas64RegName(r, 8));
    } else if (pointer != nullptr) {
        // the address loaded last, so that the jump may take it from memory
        gas64FlushRegs();
        std::string t = gas64NewTempReg();
        gas64LoadInt(pointer, t.c_str());
        emit("jmp " + t);
    }
    gas64EndsFlow();
}

// The index less the bias, checked against the span (an index below the
// bias wraps to a large unsigned value and goes to the default too), then a
// jump through the table of span + 1 label addresses.
void gas64EmitJumpTable(VirtualReg *index, SymbolRecord *, const int64_t *values,
                        SymbolRecord *const *labels, int32_t count, SymbolRecord *defaultLabel,
                        int64_t bias, int64_t span) {
    gas64FlushPending(index);
    std::string def = gas64LabelName(defaultLabel);
    gas64LoadInt(index, "rax");
    gas64FlushRegs();
    if (count <= 0) {
        gas64MarkBranchRegs(defaultLabel);
        emit("jmp " + def);
        gas64EndsFlow();
        return;
    }
    std::string table = symtabNewLabelName();
    // a 64-bit constant that does not fit an instruction goes through a
    // register of its own
    auto operand = [](int64_t n) {
        if (n >= -2147483648LL && n <= 2147483647LL) return num(n);
        int32_t b = gas64AllocReg(999998, -1);
        gas64RegState[b] = kregFree;
        std::string r = gas64RegName(b, 8);
        emit("mov " + r + ", " + num(n));
        return r;
    };
    if (bias != 0) emit("sub rax, " + operand(bias));
    emit("cmp rax, " + operand(span));
    gas64MarkBranchRegs(defaultLabel);
    emit("ja " + def);
    for (int32_t j = 0; j < count; j++) gas64MarkBranchRegs(labels[j]);
    int32_t b = gas64AllocReg(999997, -1);
    gas64RegState[b] = kregFree;
    std::string base = gas64RegName(b, 8);
    emit("lea " + base + ", " + table + "[rip]");
    emit("jmp QWORD PTR [rax*8+" + base + "]");
    gas64EndsFlow();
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
    int32_t sr = gas64RegIndex(s.c_str());
    // the bases are read by every piece: no line's scan may give them away
    gas64RegState[sr] = kregReserved;
    std::string d = chooseBase(dst, dstMode, 999997, &dstAllocated);
    int32_t dr = gas64RegIndex(d.c_str());
    gas64RegState[dr] = kregReserved;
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
    gas64RegState[sr] = kregFree;
    gas64RegState[dr] = kregFree;
}

// A block of a run-time size, cleared byte by byte; a size of 0 clears
// nothing.
static void clearBytes(const std::string &base, VirtualReg *size) {
    Gas64Scratch scratch;
    std::string n = "rdx";
    if (gas64InReg(size)) {
        int32_t r = gas64RealRegOf(size->reg);
        gas64WidenReg(r, size->dtype);
        n = gas64RegName(r, 8);
    } else {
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
    gas64FlushPending(dst, srcOrSize);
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
    gas64FlushPending();
    // the statement may use any register
    gas64FlushRegs();
    std::string text;
    for (AsmPiece *p = pieces; p != nullptr; p = p->next) {
        if (p->kind == 0) {
            text += p->text != nullptr ? p->text : "";
        } else if (p->sym != nullptr) {
            if (gas64InFrame(p->sym)) text += "[rbp" + gas64Disp(p->sym->offset) + "]";
            else text += gas64SymName(p->sym);
        }
    }
    // on ELF a line that switches sections, or that comes after one that
    // left another section, starts in the state the asm lines before it
    // left and ends in the code section again, where the procedure's code
    // and the labels of its line records go on
    IrAsmSectionLines around;
    bool wrap = coreObjFormatElf() && irAsmSectionLines(gas64.asmSections, text, around);
    if (wrap)
        for (const std::string &l : around.enter) emit(l);
    emit(text);
    if (wrap)
        for (const std::string &l : around.leave) emit(l);
}
