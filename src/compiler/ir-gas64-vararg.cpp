// ir-gas64-vararg: CVA_START, CVA_ARG, CVA_COPY and CVA_END. On linux the
// list is the System V va_list record:
//   0  gp_offset          next general register in the save area, 0..40
//   4  fp_offset          next XMM register, 48..160 in steps of 16
//   8  overflow_arg_area  the next argument on the stack
//   16 reg_save_area      the area the prologue filled
// so a list handed to C is read by C's own va_arg. Elsewhere the list is a
// pointer walking the 8-byte argument slots above the return address.
#include "ir-gas64.h"
#include "symb-mangle.h"
#include "symb.h"

static void emit(const std::string &text) { gas64EmitLine(text); }

static std::string num(int64_t n) { return std::to_string(n); }

static void vaStart(VirtualReg *list) {
    gas64CountNamedParams(gas64.proc);
    if (!gas64IsSysV()) {
        emit("lea rax, [rbp+" + num(gas64.paramStackOffset) + "]");
        gas64StoreInt(list, "rax");
        return;
    }
    if (gas64.vaSaveArea == 0) {
        gas64Fault("variadic list outside a variadic procedure");
        return;
    }
    int64_t gp = 8 * int64_t(gas64.paramGprCount < 6 ? gas64.paramGprCount : 6);
    int64_t fp = 48 + 16 * int64_t(gas64.paramXmmCount < 8 ? gas64.paramXmmCount : 8);
    gas64LoadAddress(list, "r11");
    emit("mov dword ptr [r11], " + num(gp));
    emit("mov dword ptr [r11+4], " + num(fp));
    emit("lea rax, [rbp+" + num(gas64.paramStackOffset) + "]");
    emit("mov qword ptr [r11+8], rax");
    emit("lea rax, [rbp" + gas64Disp(gas64.vaSaveArea) + "]");
    emit("mov qword ptr [r11+16], rax");
}

// Leaves the address of the next argument in rax and moves the list on.
static void nextArgAddress(VirtualReg *list, bool isFloat) {
    if (!gas64IsSysV()) {
        gas64LoadInt(list, "rax");
        emit("lea rcx, [rax+8]");
        gas64StoreInt(list, "rcx");
        return;
    }
    std::string overflow = symtabNewLabelName(), done = symtabNewLabelName();
    const char *field = isFloat ? "[r11+4]" : "[r11]";
    gas64LoadAddress(list, "r11");
    emit(std::string("cmp dword ptr ") + field + ", " + (isFloat ? "160" : "40"));
    emit("ja " + overflow);
    emit(std::string("mov eax, dword ptr ") + field);
    emit(std::string("add dword ptr ") + field + ", " + (isFloat ? "16" : "8"));
    emit("add rax, qword ptr [r11+16]");
    emit("jmp " + done);
    gas64EmitRaw(overflow + ":");
    emit("mov rax, qword ptr [r11+8]");
    emit("add qword ptr [r11+8], 8");
    gas64EmitRaw(done + ":");
}

static void vaArg(VirtualReg *list, VirtualReg *result) {
    if (result == nullptr) return;
    bool isFloat = gas64IsFloat(result->dtype);
    nextArgAddress(list, isFloat);
    if (isFloat) {
        bool single = typeLow(result->dtype) == btSingle;
        emit(std::string(single ? "movss xmm0, dword ptr [rax]" : "movsd xmm0, qword ptr [rax]"));
        gas64StoreFloat(result, "xmm0");
        return;
    }
    emit("mov rax, qword ptr [rax]");
    gas64StoreInt(result, "rax");
}

static void vaCopy(VirtualReg *dst, VirtualReg *src) {
    if (!gas64IsSysV()) {
        gas64LoadInt(src, "rax");
        gas64StoreInt(dst, "rax");
        return;
    }
    gas64LoadAddress(src, "rsi");
    gas64LoadAddress(dst, "rdi");
    for (int32_t o = 0; o < 24; o += 8) {
        emit("mov rax, qword ptr [rsi" + gas64Disp(o) + "]");
        emit("mov qword ptr [rdi" + gas64Disp(o) + "], rax");
    }
}

void gas64EmitVarArgOp(int32_t op, VirtualReg *first, VirtualReg *second, VirtualReg *result) {
    if (first == nullptr) return;
    switch (op) {
    case opVaStart: vaStart(first); break;
    case opVaArg: vaArg(first, result); break;
    case opVaCopy:
        if (second != nullptr) vaCopy(first, second);
        break;
    default: break; // CVA_END: nothing to undo
    }
}
