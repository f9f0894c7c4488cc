// ir-gas64-frame: the procedure frame of the 64-bit backend. The body is
// written first; its locals, spill slots and calls raise the frame size, so
// the prologue (stack check, frame set-up, callee-saved registers, the
// variadic register save area, parameter homes) goes into the head and the
// epilogue into the tail only at procedure end, and the three are then
// appended to the finished procedures.
//
// Below rbp lie the slots of the callee-saved registers (rbx, then r12..r15
// on System V; rbx, rdi, rsi, r12..r15 on win32), then on linux the
// register save area of a variadic procedure, then locals, spill slots and
// the calls' areas.
#include <string>

#include "diag.h"
#include "ir-gas64.h"
#include "ir.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb.h"

static std::string num(int64_t n) { return std::to_string(n); }

static void emit(const std::string &text) { gas64EmitLine(text); }

static bool unwindInfo() { return core.optionValues.unwindInfo != 0; }

static void emitCfi(const std::string &text) {
    if (unwindInfo()) emit(text);
}

void gas64EmitSehLine(const std::string &text) {
    if (unwindInfo() && gas64.targetOs == osWin32) emit(text);
}

static bool isNaked(const SymbolRecord *proc) { return (proc->procFlags & pfNaked) != 0; }

static bool isVariadic(const SymbolRecord *proc) {
    const SymbolRecord *last = proc->proc.params.tail;
    return last != nullptr && last->param.mode == pmVarArg;
}

// A text as the body of an assembler string.
static std::string asmString(const char *text) {
    std::string out;
    for (const char *p = text; *p != '\0'; p++) {
        auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 32 || c > 126) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
    return out;
}

void gas64ProcBegin(SymbolRecord *proc, SymbolRecord *) {
    irResetVregNumbers();
    gas64.proc = proc;
    gas64.vregSlots.clear();
    gas64.frameSyms.clear();
    gas64.params.clear();
    gas64.asmSections = IrAsmSections{};
    gas64.procHeadText.clear();
    gas64.procBodyText.clear();
    gas64.procTailText.clear();
    gas64RegsProcBegin();
    gas64.isVariadicProc = false;
    gas64.sectionSel = g64ProcHead;
    bool sysv = gas64.targetOs == osLinux;
    gas64.paramGprCount = 0;
    gas64.paramXmmCount = 0;
    gas64.paramStackOffset = sysv ? 16 : 8;
    gas64.frameSize = sysv ? 40 : 56;
    gas64.maxCallSlots = 0;
    gas64.callCopyDepth = 0;
    gas64.callSpillLimit = 0;
    std::string name = gas64SymName(proc);
    if (proc->attrs & saExport) {
        gas64SetSection(".drectve");
        emit(".ascii \" -export:" + std::string(symtabMangledName(proc)) + "\"");
        gas64SetSection(".text");
    }
    gas64.vaSaveArea = 0;
    if (isVariadic(proc)) {
        gas64.isVariadicProc = true;
        // the six general and eight XMM argument registers, saved by the
        // prologue for the variadic list to read
        if (sysv) gas64.vaSaveArea = gas64FrameAlloc(176, 16);
    }
    emit(".text");
    gas64.lastSection = ".text";
    gas64DefineSym(proc, !(proc->attrs & saPrivate));
    emitCfi(".cfi_startproc");
    gas64EmitSehLine(".seh_proc " + name);
    gas64EmitRaw(name + ":");
    if (gas64DbgOn()) gas64DbgProcBegin(proc);
    gas64.sectionSel = g64ProcBody;
}

// The run-time stack check: every procedure entry adds its frame to a
// module counter; past the limit the program prints where and ends.
static void writeStackCheck(const std::string &name) {
    std::string over = symtabNewLabelName(), fine = symtabNewLabelName();
    emit("add qword ptr $totalstacksize[rip], " + num(gas64.frameSize));
    emit("cmp qword ptr $totalstacksize[rip], " + num(gas64.stackLimit));
    emit(".section .data");
    emit(".align 8");
    gas64EmitRaw(over + ":");
    emit(".ascii \"Aborting : stack overflow " + asmString(core.inputFile.name) + " " + asmString(name.c_str()) +
         "\\0\"");
    emit(".text");
    emit("jl " + fine);
    // on entry rsp is 8 below a multiple of 16: realign before calling
    emit("sub rsp, 8");
    if (gas64.targetOs == osLinux) {
        emit("lea rdi, " + over + "[rip]");
        emit("call zq_StrAllocTempDescZ");
        emit("xor edi, edi");
        emit("mov rsi, rax");
        emit("mov rdx, 1");
        emit("call zq_PrintString");
        emit("mov rdi, 4");
    } else {
        emit("sub rsp, 32");
        emit("lea rcx, " + over + "[rip]");
        emit("call zq_StrAllocTempDescZ");
        emit("xor ecx, ecx");
        emit("mov rdx, rax");
        emit("mov r8d, 1");
        emit("call zq_PrintString");
        emit("mov rcx, 4");
    }
    emit("call zq_End");
    gas64EmitRaw(fine + ":");
}

struct SavedReg {
    int32_t reg;
    int32_t offset;
};

static const SavedReg sysvSaved[] = {
    {kregRbx, -8}, {kregR12, -16}, {kregR13, -24}, {kregR14, -32}, {kregR15, -40}};
static const SavedReg win32Saved[] = {{kregRbx, -8},  {kregRdi, -16}, {kregRsi, -24}, {kregR12, -32},
                                      {kregR13, -40}, {kregR14, -48}, {kregR15, -56}};

void gas64ProcEnd(SymbolRecord *proc, SymbolRecord *, SymbolRecord *) {
    bool naked = isNaked(proc);
    std::string name = gas64SymName(proc);
    if (gas64.callCopyDepth > gas64.frameSize) gas64.frameSize = gas64.callCopyDepth;
    if (gas64.targetOs == osWin32) {
        if (gas64.maxCallSlots != 0) gas64.frameSize += gas64.maxCallSlots <= 4 ? 32 : 8 * gas64.maxCallSlots;
    } else {
        gas64.frameSize += 8 * int64_t(gas64.maxCallSlots);
    }
    gas64.frameSize = (gas64.frameSize + 15) & ~int64_t(15);
    int64_t frame = gas64.frameSize;

    gas64.sectionSel = g64ProcHead;
    bool stackCheck = core.optionValues.nullPtrCheck != 0;
    if (stackCheck && !naked) writeStackCheck(name);
    std::string restores;
    if (!naked) {
        emit("push rbp");
        gas64EmitSehLine(".seh_pushreg rbp");
        emitCfi(".cfi_def_cfa_offset 16");
        emitCfi(".cfi_offset 6, -16");
        emit("mov  rbp,rsp");
        gas64EmitSehLine(".seh_setframe rbp, 0");
        emitCfi(".cfi_def_cfa_register 6");
        if (frame >= 2147483648LL) {
            emit("mov rax, " + num(frame));
            emit("sub rsp, rax");
        } else {
            emit("sub rsp, " + num(frame));
        }
        gas64EmitSehLine(".seh_stackalloc " + num(frame));
        gas64EmitSehLine(".seh_endprologue");
    }
    if (uint64_t(frame) >= uint64_t(int64_t(gas64.stackLimit)))
        diagWarningAt(24, nullptr, -1, dfTextAfterComma,
                      (" proc=" + name + " STACK OVERFLOW, review array size, use redim/shared or increase stack size")
                          .c_str());
    if (!naked) {
        const SavedReg *saved = gas64.targetOs == osWin32 ? win32Saved : sysvSaved;
        size_t count = gas64.targetOs == osWin32 ? std::size(win32Saved) : std::size(sysvSaved);
        for (size_t i = 0; i < count; i++) {
            if (!(gas64.usedRegMask & (1 << saved[i].reg))) continue;
            std::string reg = gas64RegName(saved[i].reg, 8);
            emit("mov QWORD PTR " + num(saved[i].offset) + "[rbp], " + reg);
            restores += "mov  " + reg + ", QWORD PTR " + num(saved[i].offset) + "[rbp]\r\n   ";
        }
        while (!restores.empty() && restores.back() == ' ') restores.pop_back();
    }
    if (!naked) gas64HomeParams(proc);

    gas64.sectionSel = g64ProcTail;
    if (gas64DbgOn()) gas64DbgProcEpilogue();
    if (stackCheck) emit("sub qword ptr $totalstacksize[rip], " + num(frame));
    if (!naked) {
        if (!restores.empty()) emit(restores);
        emit("mov rsp,rbp");
        emit("pop rbp");
        emitCfi(".cfi_restore 6");
        emitCfi(".cfi_def_cfa 7, 8");
    }
    emit("ret");
    if (gas64DbgOn()) gas64DbgProcEnd();
    emitCfi(".cfi_endproc");
    gas64EmitSehLine(".seh_endproc");

    gas64RegsProcEnd();
    irFreeAllVregs();
    gas64.procText += gas64.procHeadText;
    gas64.procText += gas64.procBodyText;
    gas64.procText += gas64.procTailText;
    gas64.procHeadText.clear();
    gas64.procBodyText.clear();
    gas64.procTailText.clear();
    gas64.sectionSel = g64Header;
    gas64.proc = nullptr;
    gas64.isVariadicProc = false;
    gas64.vaSaveArea = 0;
}
