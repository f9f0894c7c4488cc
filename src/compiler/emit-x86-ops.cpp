// emit-x86-ops: the operation handlers of the default backend for integers,
// 64-bit integers, booleans and the x87 stack: loads, stores and
// conversions, moves and arithmetic, shifts and logic, compares, unary and
// math functions, control flow, the stack, block memory and debug nodes.
#include <cstdint>
#include <cstring>
#include <string>

#include "emit-x86-sse.h"
#include "emit-x86.h"
#include "emit.h"
#include "ir-tac.h"
#include "symb-mangle.h"
#include "symb-type.h"

// One entry per operation slot, filled by x86OpHandlersInit through the member that fits the
// handler's signature: binary, compare, stack, branch, label, mem or debug. A slot must be called
// through the same member it was filled through.
X86OpHandler x86OpHandlerTable[x86OpSlotCount];

using std::string;

// ---- operand helpers ----

static string T(const VirtualReg *v) { return x86Op(v); }
// Operand text under another type than the operand's own, so that a wider value can be read by its
// low bytes or an immediate can take the destination's size.
static string Tat(const VirtualReg *v, uint32_t type) { return x86OperandText(v, type, 0, zqFalse, zqTrue); }
// Adds a byte offset, which lets a handler reach the upper dword of a double or a piece of a
// block.
static string Toff(const VirtualReg *v, uint32_t type, int64_t offset) {
    return x86OperandText(v, type, offset, zqFalse, zqTrue);
}
// The low half of a 64-bit operand is written as an unsigned dword. Together with hi it splits a
// value into the two pieces that 32-bit instructions can take.
static string lo(const VirtualReg *v) { return x86OperandText(v, btUinteger, 0, zqFalse, zqTrue); }
static string hi(const VirtualReg *v) { return x86OperandText(v, btInteger, 0, zqTrue, zqTrue); }
static bool isReg(const VirtualReg *v) { return v != nullptr && v->kind == vrReg; }
static bool isImm(const VirtualReg *v) { return v != nullptr && v->kind == vrImm; }
// vrOfs is left out on purpose of this test: it stands for an address itself, so addrOf moves it
// and pushI pushes it without a memory access.
static bool isMem(const VirtualReg *v) {
    return v != nullptr && (v->kind == vrVar || v->kind == vrIdx || v->kind == vrPtr);
}
static int32_t sz(const VirtualReg *v) { return x86TypeSize(v->dtype); }
static bool sgn(const VirtualReg *v) { return x86TypeSigned(v->dtype); }
static string r32(int32_t r) { return x86Reg32(r); }
static string r16(int32_t r) { return x86RegNames[1][r]; }
static string r8(int32_t r) { return x86RegNames[0][r]; }
static string regAt(uint32_t type, int32_t r) {
    // A type without a register name gives an empty text, because building a string from a null
    // pointer is undefined.
    const char *n = x86RegName(type, r);
    return n != nullptr ? n : "";
}
static void ins(const string &s) { x86PutInsn(s); }
static void ins2(const char *m, const string &a, const string &b) { x86PutInsn(string(m) + " " + a + ", " + b); }
static void ins1(const char *m, const string &a) { x86PutInsn(string(m) + " " + a); }
static string newLabel() { return symtabNewLabelName(); }
static bool isBoolType(const VirtualReg *v) { return v->dtype == btBoolean; }
static int32_t cpu() { return coreOptionGet(optCpu); }
static bool uses(const VirtualReg *v, int32_t r) { return x86OperandUsesReg(v, r) != 0; }

// A scratch register avoiding the registers of a and b; saved with a push
// when it was not free where the operation was queued (unless the caller
// saves it its own way).
struct Temp {
    int32_t reg;
    // Set when tempBegin pushed the register, so that tempEnd knows it owes a pop.
    bool saved;
    // Set when the register holds a live value, pushed or not. Callers that pass autoSave as false
    // read this to choose their own way of keeping the old contents.
    bool busy;
};

// Scans downwards from xrEax and takes the first free register that neither operand uses. When
// none is free it takes the last candidate seen, which is live and has to be preserved. With
// byteForm, esi and edi are passed over because they have no 8-bit name in 32-bit code.
static Temp tempBegin(const VirtualReg *a, const VirtualReg *b, bool byteForm, bool autoSave = true) {
    int32_t last = -1;
    for (int32_t r = xrEax; r >= 0; r--) {
        if (byteForm && (r == xrEsi || r == xrEdi)) continue;
        if (uses(a, r) || uses(b, r)) continue;
        if (x86RegIsFree(0, r)) return {r, false, false};
        last = r;
    }
    // This push moves esp. Whatever the handler pushes afterwards has to be off the stack again
    // before tempEnd, or the pop fetches the wrong dword.
    if (autoSave) x86PutPush(r32(last));
    return {last, autoSave, true};
}

static void tempEnd(const Temp &t) {
    // A pop leaves the processor flags alone, so a condition computed before this point can still
    // be tested after it.
    if (t.saved) x86PutPop(r32(t.reg));
}

// ---- loads, stores and conversions ----

static void loadII(VirtualReg *d, VirtualReg *s) {
    // Three cases by size: equal sizes or a constant are a plain mov, a narrower source is
    // extended, and a wider source is cut to its low bytes.
    int32_t ds = sz(d), ss = sz(s);
    if (ds == ss || isImm(s)) {
        if (isReg(d) && isReg(s) && d->reg == s->reg) return;
        ins2("mov", T(d), Tat(s, isImm(s) ? d->dtype : s->dtype));
        return;
    }
    if (ss < ds) {
        // The source's signedness picks the extension, not the destination's: the byte 0xFF
        // becomes -1 from a signed source and 255 from an unsigned one.
        ins2(sgn(s) ? "movsx" : "movzx", T(d), T(s));
        return;
    }
    if (isReg(s)) {
        // Narrowing within one register needs no code, since the low part already has the right
        // value and readers use the narrower register name.
        if (isReg(d) && s->reg == d->reg) return;
        // esi and edi have no byte name, so the whole register is copied. The upper bytes of the
        // destination then hold leftovers, and just its low byte counts.
        if (isReg(d) && ds == 1 && (s->reg == xrEsi || s->reg == xrEdi)) {
            x86PutMov(r32(d->reg), r32(s->reg));
            return;
        }
        // A byte store from esi or edi has no direct encoding. The value passes through a scratch
        // register that has a byte name.
        if (!isReg(d) && ds == 1 && (s->reg == xrEsi || s->reg == xrEdi)) {
            Temp t = tempBegin(d, s, true);
            x86PutMov(r32(t.reg), r32(s->reg));
            x86PutMov(T(d), r8(t.reg));
            tempEnd(t);
            return;
        }
        x86PutMov(T(d), regAt(d->dtype, s->reg));
        return;
    }
    // Reading memory at the narrower type yields the low bytes, because x86 stores the least
    // significant byte first.
    x86PutMov(T(d), Tat(s, d->dtype));
}

static void storeII(VirtualReg *d, VirtualReg *s) {
    int32_t ds = sz(d), ss = sz(s);
    if (isImm(s) || ds == ss || !isReg(s)) {
        // Memory of a different size than the destination is left to loadII, which extends or cuts
        // it.
        if (!isImm(s) && !isReg(s) && ds != ss) {
            loadII(d, s);
            return;
        }
        ins2("mov", T(d), Tat(s, isImm(s) ? d->dtype : s->dtype));
        return;
    }
    if (ss < ds) {
        // The source is widened inside its own register and then stored, for example movsx ebx, bl
        // and mov of ebx. The upper part of the source register is overwritten by this.
        string t = regAt(d->dtype, s->reg);
        ins2(sgn(s) ? "movsx" : "movzx", t, T(s));
        x86PutMov(T(d), t);
        return;
    }
    loadII(d, s);
}

static void loadLI(VirtualReg *d, VirtualReg *s) {
    if (isImm(s)) {
        // The constant is split into two dwords: a signed -5 gives low -5 and high -1, while an
        // unsigned source gets a high half of 0 whatever its top bit is.
        x86PutMov(lo(d), std::to_string(int32_t(s->imm)));
        x86PutMov(hi(d), (sgn(s) && s->imm < 0) ? "-1" : "0");
        return;
    }
    if (isReg(d)) {
        if (sgn(s)) {
            // The low half is written first and the high half is derived from it. The source is
            // therefore read before hi(d) changes, even if it sits in that register. An arithmetic
            // shift by 31 turns the sign bit into 0 or -1.
            if (sz(s) >= 4) x86PutMov(lo(d), T(s)); else ins2("movsx", lo(d), T(s));
            x86PutMov(hi(d), lo(d));
            ins2("sar", hi(d), "31");
        } else {
            if (sz(s) >= 4) x86PutMov(lo(d), T(s)); else ins2("movzx", lo(d), T(s));
            x86PutMov(hi(d), "0");
        }
        return;
    }
    // A memory destination from a register.
    string t;
    if (sz(s) >= 4) {
        t = T(s);
    } else {
        // A narrow source is widened in the 32-bit form of its own register, so that register's
        // upper bits change.
        t = r32(s->reg);
        ins2(sgn(s) ? "movsx" : "movzx", t, T(s));
    }
    x86PutMov(lo(d), t);
    if (sgn(s)) {
        // The shift destroys the register, so its value is kept on the stack meanwhile. For -2 the
        // low dword is stored as 0xFFFFFFFE, the shift gives 0xFFFFFFFF for the high dword, and
        // the pop brings 0xFFFFFFFE back.
        x86PutPush(t);
        ins2("sar", t, "31");
        x86PutMov(hi(d), t);
        x86PutPop(t);
    } else {
        x86PutMov(hi(d), "0");
    }
}

static void loadLL(VirtualReg *d, VirtualReg *s) {
    if (isReg(d) && isReg(s) && d->reg == s->reg && d->high && s->high && d->high->reg == s->high->reg)
        return;
    // The low half is written before the high half of the source is read, so lo(d) must not be the
    // register that holds hi(s).
    x86PutMov(lo(d), lo(s));
    x86PutMov(hi(d), hi(s));
}

// A float operand of register kind already lies on the x87 stack, so just other operands need
// loading.
static void fldIfMem(VirtualReg *s) {
    if (!isReg(s)) ins1("fld", T(s));
}

// Pops st(0) into an integer, rounding by the current x87 control word. The x87 store has no byte
// form and no unsigned form, so those destinations go through a wider stack slot.
static void loadIF(VirtualReg *d, VirtualReg *s) {
    fldIfMem(s);
    int32_t ds = sz(d);
    if (ds == 1) {
        ins("sub esp, 4");
        ins("fistp dword ptr [esp]");
        if (isReg(d)) {
            x86PutMov(T(d), "byte ptr [esp]");
            ins("add esp, 4");
            return;
        }
        Temp t = tempBegin(d, nullptr, true, false);
        // With a free register the byte is read from the slot and the slot is dropped. With a live
        // one, the xchg leaves the old register value in that same slot, and the pop both restores
        // it and levels the stack.
        if (!t.busy) {
            x86PutMov(r8(t.reg), "byte ptr [esp]");
            x86PutMov(T(d), r8(t.reg));
            ins("add esp, 4");
        } else {
            x86PutXchg(r32(t.reg), "dword ptr [esp]");
            x86PutMov(T(d), r8(t.reg));
            x86PutPop(r32(t.reg));
        }
        return;
    }
    if (sgn(d)) {
        if (!isReg(d)) {
            ins1("fistp", T(d));
            return;
        }
        ins("sub esp, 4");
        // The slot is a full dword even for a 16-bit result. The pop takes all 32 bits, and for a
        // word just the low half has meaning.
        ins1("fistp", string(x86SizeKeyword(d->dtype)) + " [esp]");
        x86PutPop(ds < 4 ? r32(d->reg) : T(d));
        return;
    }
    if (ds == 4) {
        // An unsigned dword can exceed 2147483647, the limit of a signed dword store. 3000000000
        // fits in the signed qword; its low dword is popped into the destination and the high one
        // is dropped.
        ins("sub esp, 8");
        ins("fistp qword ptr [esp]");
        x86PutPop(T(d));
        ins("add esp, 4");
    } else {
        // The same idea one size down: 40000 is too large for a signed word store. The 16-bit pop
        // takes two bytes of the dword slot, and the final add removes the other two.
        ins("sub esp, 4");
        ins("fistp dword ptr [esp]");
        x86PutPop(T(d));
        ins("add esp, 2");
    }
}

// The x87 status word goes through ax: usable without a save when eax was
// free or the destination is the eax register itself.
static bool eaxUsable(const VirtualReg *d) {
    if (x86RegIsFree(0, xrEax)) return true;
    if (isReg(d) && (d->reg == xrEax || (d->high != nullptr && d->high->reg == xrEax))) return true;
    return false;
}

// Pops st(0) into the 64-bit destination. The signed case is one qword store. The unsigned case
// has to handle values from 2^63 upwards, which the signed store cannot represent, by shifting
// them down by 2^63 and setting the top bit afterwards.
void x86LoadLFBody(VirtualReg *d) {
    if (sgn(d)) {
        ins("sub esp, 8");
        ins("fistp qword ptr [esp]");
        x86PutPop(lo(d));
        x86PutPop(hi(d));
        return;
    }
    string l1 = newLabel(), l2 = newLabel();
    ins("sub esp, 8");
    // These bits, read as a single, are 2^63. The qword slot first holds this limit and later
    // receives the converted integer, so both uses share one reservation.
    ins("mov dword ptr [esp], 0x5F000000");
    if (cpu() >= cpu686) {
        ins("fld dword ptr [esp]");
        // The limit is on top here, so the jump to the large case is taken when 2^63 is below or
        // equal to the value. The compare pops the limit and leaves the value.
        ins("fcomip st, st(1)");
        ins1("jbe", l1);
    } else {
        // The older form compares the value with the limit in memory, and bit 0 of ah is then set
        // when the value is smaller. eax is pushed after this line, since a push before it would
        // move the limit away from [esp].
        ins("fcom dword ptr [esp]");
        bool save = !eaxUsable(d);
        if (save) ins("push eax");
        ins("fnstsw ax");
        ins("test ah, 1");
        // The pop keeps the flags of the test, so the jump below still sees them.
        if (save) ins("pop eax");
        ins1("jz", l1);
    }
    ins("fistp qword ptr [esp]");
    x86PutPop(lo(d));
    x86PutPop(hi(d));
    ins1("jmp", l2);
    x86PutLabel(l1);
    // For 2^63 + 2048 the subtraction leaves 2048, which is stored as high 0 and low 2048. The xor
    // on the high half then puts the missing 2^63 back.
    ins("fsub dword ptr [esp]");
    ins("fistp qword ptr [esp]");
    x86PutPop(lo(d));
    x86PutPop(hi(d));
    ins2("xor", hi(d), "0x80000000");
    x86PutLabel(l2);
}

static void loadLF(VirtualReg *d, VirtualReg *s) {
    fldIfMem(s);
    x86LoadLFBody(d);
}

static void storeLF(VirtualReg *d, VirtualReg *s) {
    fldIfMem(s);
    if (sgn(d)) {
        // A memory destination can take the signed qword directly, with no stack slot in between.
        ins1("fistp", Tat(d, btLongint));
        return;
    }
    x86LoadLFBody(d);
}

// Leaves the integer as a float in st(0). Since fild knows just signed words, dwords and qwords,
// bytes are widened and unsigned values are given zero upper bits first.
static void loadFI(VirtualReg *, VirtualReg *s, bool byteTemp) {
    int32_t ss = sz(s);
    if (isImm(s)) {
        int64_t v = s->imm;
        if (!sgn(s)) {
            // Removes the sign extension of an unsigned constant: a 16-bit value held as -1
            // becomes 65535.
            if (ss == 1) v &= 0xFF; else if (ss == 2) v &= 0xFFFF; else v &= 0xFFFFFFFF;
        }
        if (!sgn(s) && ss == 4) {
            // An unsigned dword is loaded as a qword with a zero upper half, because 4294967295
            // read as a signed dword would load as -1.
            ins("push 0");
            x86PutPush(std::to_string(v));
            ins("fild qword ptr [esp]");
            ins("add esp, 8");
        } else {
            x86PutPush(std::to_string(int32_t(v)));
            ins("fild dword ptr [esp]");
            ins("add esp, 4");
        }
        return;
    }
    if (ss == 1) {
        Temp t = tempBegin(s, nullptr, byteTemp);
        ins2(sgn(s) ? "movsx" : "movzx", r32(t.reg), T(s));
        x86PutPush(r32(t.reg));
        ins("fild dword ptr [esp]");
        ins("add esp, 4");
        // Has to follow the add to esp above: a register saved by tempBegin lies directly under
        // the slot that was just released.
        tempEnd(t);
        return;
    }
    if (sgn(s)) {
        if (isReg(s)) {
            // The whole register is pushed, but fild reads it at the operand's own size, so
            // leftovers in the upper half of a 16-bit value do no harm.
            x86PutPush(r32(s->reg));
            ins1("fild", string(x86SizeKeyword(s->dtype)) + " [esp]");
            ins("add esp, 4");
        } else {
            ins1("fild", T(s));
        }
        return;
    }
    if (ss == 4 || ss == 8) {
        ins("push 0");
        x86PutPush(Tat(s, btUinteger));
        ins("fild qword ptr [esp]");
        ins("add esp, 8");
    } else {
        // This zero takes four bytes and the 16-bit push after it takes two. The dword read at
        // [esp] is thus the word with two zero bytes above it, and six bytes are released.
        ins("push 0");
        x86PutPush(T(s));
        ins("fild dword ptr [esp]");
        ins("add esp, 6");
    }
}

static void loadFIh(VirtualReg *d, VirtualReg *s) { loadFI(d, s, false); }
static void storeFI(VirtualReg *d, VirtualReg *s) {
    loadFI(d, s, true);
    ins1("fstp", T(d));
}

// Corrects a just-loaded unsigned 64-bit value whose top bit was set.
void x86Unsigned64Fixup(VirtualReg *s) {
    string l1 = newLabel();
    if (isImm(s)) {
        // The top bit of a constant is known here, so the correction is either put out without a
        // test or left out altogether.
        int64_t high = s->high != nullptr ? s->high->imm : 0;
        if (!(high & 0x80000000)) return;
    } else {
        // For a run-time value the sign of the high half decides. If it is clear, the signed load
        // was already right and the correction is jumped over.
        ins2("cmp", hi(s), "0");
        ins1("jns", l1);
    }
    // The three pushes build an 80-bit float from the top down: exponent word 0x403f, then
    // mantissa 0x80000000 and 0, which is 2^64. A value with all 64 bits set was loaded as -1, and
    // adding 2^64 gives 2^64 - 1.
    ins("push 0x403f");
    ins("push 0x80000000");
    ins("push 0");
    ins("fld tbyte ptr [esp]");
    ins("add esp, 12");
    ins("faddp");
    if (!isImm(s)) x86PutLabel(l1);
}

static void loadFL(VirtualReg *, VirtualReg *s) {
    if (isMem(s)) {
        ins1("fild", Tat(s, btLongint));
    } else {
        // The high half is pushed first, so the low half ends up at the lower address, as a qword
        // in memory requires.
        x86PutPush(hi(s));
        x86PutPush(lo(s));
        ins("fild qword ptr [esp]");
        ins("add esp, 8");
    }
    // fild reads the qword as signed, so an unsigned source goes through the correction.
    if (!sgn(s)) x86Unsigned64Fixup(s);
}

static void storeFL(VirtualReg *d, VirtualReg *s) {
    loadFL(d, s);
    ins1("fstp", T(d));
}

static void loadFF(VirtualReg *, VirtualReg *s) { ins1("fld", T(s)); }

static void storeFF(VirtualReg *d, VirtualReg *s) {
    if (isReg(s)) {
        ins1("fstp", T(d));
        return;
    }
    if (sz(d) == sz(s)) {
        // A copy between equal sizes goes over the stack as dwords, which needs no scratch
        // register and keeps the bit pattern. The pops run in the reverse order of the pushes.
        x86PutPush(Toff(s, btUinteger, 0));
        if (sz(d) == 8) {
            x86PutPush(Toff(s, btUinteger, 4));
            x86PutPop(Toff(d, btUinteger, 4));
        }
        x86PutPop(Toff(d, btUinteger, 0));
        return;
    }
    // With different sizes the x87 load and store do the conversion, including the rounding from
    // double to single.
    ins1("fld", T(s));
    ins1("fstp", T(d));
}

// A boolean byte is 0 or 1 while the integer form of true is -1, so the byte is widened and
// negated.
static void loadIB(VirtualReg *d, VirtualReg *s) {
    if (isImm(s)) {
        x86PutMov(T(d), s->imm != 0 ? "-1" : "0");
        return;
    }
    if (isReg(d)) {
        if (sz(d) > 1) ins2("movzx", T(d), T(s)); else x86PutMov(T(d), T(s));
        ins1("neg", T(d));
        return;
    }
    Temp t = tempBegin(d, s, false);
    ins2("movzx", r32(t.reg), T(s));
    ins1("neg", r32(t.reg));
    x86PutMov(T(d), regAt(d->dtype, t.reg));
    tempEnd(t);
}

static void loadLB(VirtualReg *d, VirtualReg *s) {
    if (isImm(s)) {
        x86PutMov(lo(d), s->imm != 0 ? "-1" : "0");
        x86PutMov(hi(d), s->imm != 0 ? "-1" : "0");
        return;
    }
    if (isReg(d)) {
        ins2("movzx", lo(d), T(s));
        ins1("neg", lo(d));
        // Negating 0 or 1 gives 0 or -1, whose sign extension equals the low half. Copying it
        // therefore completes the 64-bit value.
        x86PutMov(hi(d), lo(d));
        return;
    }
    Temp t = tempBegin(d, s, false);
    ins2("movzx", r32(t.reg), T(s));
    ins1("neg", r32(t.reg));
    x86PutMov(lo(d), r32(t.reg));
    x86PutMov(hi(d), r32(t.reg));
    tempEnd(t);
}

void x86LoadFB(VirtualReg *, VirtualReg *s) {
    if (isImm(s)) {
        if (s->imm != 0) {
            ins("fld1");
            ins("fchs");
        } else {
            ins("fldz");
        }
        return;
    }
    // Negated as an integer: FALSE becomes 0, not the -0 of negating 0.0.
    Temp t = tempBegin(s, nullptr, false);
    ins2("movzx", r32(t.reg), T(s));
    ins1("neg", r32(t.reg));
    x86PutPush(r32(t.reg));
    ins("fild dword ptr [esp]");
    ins("add esp, 4");
    tempEnd(t);
}

static void storeFB(VirtualReg *d, VirtualReg *s) {
    x86LoadFB(d, s);
    ins1("fstp", T(d));
}

static void loadBI(VirtualReg *d, VirtualReg *s) {
    if (isImm(s)) {
        x86PutMov(Tat(d, btByte), s->imm != 0 ? "1" : "0");
        return;
    }
    // Testing the full source matters: 256 must give 1, although its low byte is 0.
    ins2("cmp", T(s), "0");
    ins1("setne", Tat(d, btByte));
}

// The flags of the compare with 0 decide; eax carries the status word only
// where the compare needs it and is restored before the set, so a
// destination addressed through eax is written with its address intact.
static void loadBF(VirtualReg *d, VirtualReg *s) {
    // In SSE mode a float register may hold its value in xmm: onto the x87 stack first.
    sseToX87IfXmm(s);
    fldIfMem(s);
    // Both branches leave exactly the tested value on the x87 stack: fcomip pops the zero that was
    // loaded, and ftst pops nothing.
    if (cpu() >= cpu686) {
        ins("fldz");
        ins("fcomip st, st(1)");
    } else {
        bool save = !eaxUsable(d);
        if (save) ins("push eax");
        ins("ftst");
        ins("fnstsw ax");
        ins("sahf");
        if (save) ins("pop eax");
    }
    // Drops the tested value. Neither this nor the pop of eax changes the flags that setnz reads
    // below.
    ins("fstp st(0)");
    ins1("setnz", Tat(d, btByte));
}

static void loadBL(VirtualReg *d, VirtualReg *s) {
    if (isImm(s)) {
        bool nz = s->imm != 0 || (s->high != nullptr && s->high->imm != 0);
        x86PutMov(Tat(d, btByte), nz ? "1" : "0");
        return;
    }
    // The short form gathers both halves in the destination register itself. It needs a register
    // with a byte name that the source does not use, or the first mov would overwrite part of the
    // source.
    if (isReg(d) && d->reg != xrEsi && d->reg != xrEdi && !uses(s, d->reg)) {
        x86PutMov(r32(d->reg), lo(s));
        ins2("or", r32(d->reg), hi(s));
        ins2("cmp", r32(d->reg), "0");
        ins1("setne", r8(d->reg));
        return;
    }
    // Only the destination is avoided here, so the scratch register may be one half of the source.
    // The branches below then merge in just the other half instead of loading over it. If that
    // register was live, tempEnd restores it.
    Temp t = tempBegin(d, nullptr, true);
    if (isReg(s) && s->reg == t.reg) {
        ins2("or", r32(t.reg), hi(s));
    } else if (isReg(s) && s->high != nullptr && s->high->reg == t.reg) {
        ins2("or", r32(t.reg), lo(s));
    } else {
        x86PutMov(r32(t.reg), lo(s));
        ins2("or", r32(t.reg), hi(s));
    }
    ins2("cmp", r32(t.reg), "0");
    ins1("setne", r8(t.reg));
    x86PutMov(Tat(d, btByte), r8(t.reg));
    tempEnd(t);
}

// A boolean byte holds 0 or 1: a constant true (any nonzero) is stored as 1.
static void loadBB(VirtualReg *d, VirtualReg *s) {
    if (isImm(s)) {
        x86PutMov(Tat(d, btByte), s->imm != 0 ? "1" : "0");
        return;
    }
    if (isReg(d) && isReg(s) && d->reg == s->reg) return;
    x86PutMov(Tat(d, btByte), Tat(s, btByte));
}

// Fills the slots of operations that put out no code, xopNop and xopMovF.
static void nop2(VirtualReg *, VirtualReg *) {}

// ---- moves and arithmetic ----

static void movI(VirtualReg *d, VirtualReg *s) {
    if (isReg(d) && isReg(s)) {
        if (d->reg == s->reg) return;
        // Byte moves between registers copy all 32 bits, because esi and edi have no byte name.
        if (sz(d) == 1 || sz(s) == 1) {
            x86PutMov(r32(d->reg), r32(s->reg));
            return;
        }
    }
    x86PutMov(T(d), Tat(s, d->dtype));
}

static void movL(VirtualReg *d, VirtualReg *s) { loadLL(d, s); }

// A step of one uses inc or dec. These leave the carry flag untouched, so the carry chain in addL
// uses plain add and adc instead.
static void addI(VirtualReg *d, VirtualReg *s) {
    if (isImm(s) && s->imm == 1) ins1("inc", T(d));
    else if (isImm(s) && s->imm == -1) ins1("dec", T(d));
    else ins2("add", T(d), Tat(s, isImm(s) ? d->dtype : s->dtype));
}

static void subI(VirtualReg *d, VirtualReg *s) {
    if (isImm(s) && s->imm == 1) ins1("dec", T(d));
    else if (isImm(s) && s->imm == -1) ins1("inc", T(d));
    else ins2("sub", T(d), Tat(s, isImm(s) ? d->dtype : s->dtype));
}

static void addL(VirtualReg *d, VirtualReg *s) {
    // The carry out of the low halves feeds the adc, so nothing that changes flags may come
    // between the two instructions.
    ins2("add", lo(d), lo(s));
    ins2("adc", hi(d), hi(s));
}

static void subL(VirtualReg *d, VirtualReg *s) {
    // As in addL, the borrow of the low halves passes to the high halves through the carry flag.
    ins2("sub", lo(d), lo(s));
    ins2("sbb", hi(d), hi(s));
}

// With both operands on the x87 stack the popping form combines them and leaves one result. A
// memory operand is combined directly, with the integer form of the instruction when its reduced
// type is not a float.
static void floatOp(VirtualReg *s, const char *popping, const char *mem, const char *imem) {
    if (isReg(s)) {
        ins(popping);
        return;
    }
    bool isFloat = symtabTypeRow(tacReduceType(s->dtype))->typeClass == typeClassFloat;
    ins1(isFloat ? mem : imem, T(s));
}

static void addF(VirtualReg *, VirtualReg *s) { floatOp(s, "faddp", "fadd", "fiadd"); }
// The left operand is on top of the x87 stack and the right one under it, so the reversed form is
// needed to get left minus right. divF uses its reversed form for the same reason.
static void subF(VirtualReg *, VirtualReg *s) { floatOp(s, "fsubrp", "fsub", "fisub"); }
static void mulF(VirtualReg *, VirtualReg *s) { floatOp(s, "fmulp", "fmul", "fimul"); }
static void divF(VirtualReg *, VirtualReg *s) { floatOp(s, "fdivrp", "fdiv", "fidiv"); }

static void mulI(VirtualReg *d, VirtualReg *s) {
    string src = Tat(s, isImm(s) ? d->dtype : s->dtype);
    if (isReg(d)) {
        ins2("imul", T(d), src);
        return;
    }
    // imul cannot write to memory, so the product is formed in a scratch register and stored back.
    Temp t = tempBegin(s, d, false);
    string r = regAt(d->dtype, t.reg);
    x86PutMov(r, T(d));
    ins2("imul", r, src);
    x86PutMov(T(d), r);
    tempEnd(t);
}

static void mulL(VirtualReg *d, VirtualReg *s) {
    // Both operands are copied to the stack before eax or edx change. From the top the slots are d
    // low, d high, s low and s high, at offsets 0, 4, 8 and 12.
    x86PutPush(hi(s));
    x86PutPush(lo(s));
    x86PutPush(hi(d));
    x86PutPush(lo(d));
    bool dMem = !isReg(d);
    int32_t k = 0;
    // edx is saved when it is part of the address of a memory destination, or when it is live and
    // no part of d. If it belongs to a register destination it is about to be overwritten, so
    // saving it would undo the result. eax follows the same rule.
    bool saveEdx = (uses(d, xrEdx) && dMem) || (!uses(d, xrEdx) && !x86RegIsFree(0, xrEdx));
    bool saveEax = (uses(d, xrEax) && dMem) || (!uses(d, xrEax) && !x86RegIsFree(0, xrEax));
    if (saveEdx) {
        ins("push edx");
        k += 4;
    }
    if (saveEax) {
        ins("push eax");
        k += 4;
    }
    // Each save above moved esp by four, so k is added to keep the offsets pointing at the operand
    // copies.
    auto at = [&](int32_t o) { return "[esp+" + std::to_string(k + o) + "]"; };
    x86PutMov("eax", "dword ptr " + at(0));
    ins1("mul", "dword ptr " + at(8));
    // Parks the low dword of the product in slot 0 and brings the original low half of d back into
    // eax for the cross product.
    x86PutXchg("eax", "dword ptr " + at(0));
    ins2("imul", "eax", "dword ptr " + at(12));
    ins("add eax, edx");
    x86PutMov("edx", "dword ptr " + at(4));
    ins2("imul", "edx", "dword ptr " + at(8));
    // The high half is the carry of the low product plus two cross products. The product of the
    // two high halves would lie above bit 63 and is not computed. For d = 2^32 + 2 and s = 3 the
    // low half is 6 and the high half is 0 + 2*0 + 1*3 = 3.
    ins("add edx, eax");
    x86PutMov("dword ptr " + at(4), "edx");
    // The saved registers come back before the pops into d, so a destination addressed through eax
    // or edx is written at its right address.
    if (saveEax) ins("pop eax");
    if (saveEdx) ins("pop edx");
    x86PutPop(lo(d));
    x86PutPop(hi(d));
    // Releases the two dwords of s that were pushed first.
    ins("add esp, 8");
}

// D := D / S or D MOD S for 4-byte operands (narrower ones are widened by
// the three-address layer). Both values go through the stack, so no
// register of the operands is read after eax or edx changed; every
// register other than a register destination keeps its value. A signed
// division by -1 does not reach idiv, which would fault on the smallest
// dividend: the quotient is the negated dividend (wrapping), the remainder 0.
static void divMod(VirtualReg *d, VirtualReg *s, bool isMod) {
    int32_t dReg = isReg(d) ? d->reg : -1;
    bool dMem = dReg < 0;
    bool save[2] = {false, false}; // eax, edx
    const int32_t regs[2] = {xrEax, xrEdx};
    // A memory destination gets a result slot under the saved registers. The result waits there
    // until they are restored and the address in d is valid again.
    if (dMem) ins("sub esp, 4");
    for (int32_t i = 0; i < 2; i++) {
        // The register that receives the result is not saved, because a later pop would overwrite
        // it.
        if (regs[i] == dReg) continue;
        if (!x86RegIsFree(0, regs[i]) || uses(d, regs[i])) save[i] = true;
    }
    if (save[0]) ins("push eax");
    if (save[1]) ins("push edx");
    x86PutPush(isImm(s) ? std::to_string(int32_t(s->imm)) : Tat(s, btUinteger));
    x86PutPush(isReg(d) ? r32(d->reg) : Tat(d, btUinteger));
    // Takes the dividend off and leaves the divisor at [esp], where the compare and the division
    // read it.
    ins("pop eax");
    const char *byMinusOne = isMod ? "xor edx, edx" : "neg eax";
    // A constant divisor of -1 is settled while generating, and other constants need no run-time
    // check. Just a signed divisor that is not constant gets the compare and the extra branch.
    if (sgn(d) && isImm(s) && int32_t(s->imm) == -1) {
        ins(byMinusOne);
    } else if (sgn(d)) {
        bool check = !isImm(s);
        string minusOne = check ? newLabel() : "", done = check ? newLabel() : "";
        if (check) {
            ins("cmp dword ptr [esp], -1");
            ins1("je", minusOne);
        }
        // Extends the sign of eax into edx, because the division takes its 64-bit dividend from
        // edx:eax. The unsigned branch clears edx instead.
        ins("cdq");
        ins1("idiv", "dword ptr [esp]");
        if (check) {
            ins1("jmp", done);
            x86PutLabel(minusOne);
            ins(byMinusOne);
            x86PutLabel(done);
        }
    } else {
        ins("xor edx, edx");
        ins1("div", "dword ptr [esp]");
    }
    const char *result = isMod ? "edx" : "eax";
    // The result slot lies above the divisor and the saves, at 4 + 4 * saves. With both registers
    // saved that is [esp+12].
    int32_t saves = (save[0] ? 1 : 0) + (save[1] ? 1 : 0);
    if (dMem)
        x86PutMov("dword ptr [esp+" + std::to_string(4 + 4 * saves) + "]", result);
    else if (dReg != (isMod ? xrEdx : xrEax))
        x86PutMov(r32(dReg), result);
    ins("add esp, 4");
    if (save[1]) ins("pop edx");
    if (save[0]) ins("pop eax");
    // Comes last, when eax and edx hold their old values again and can serve in the destination's
    // address.
    if (dMem) x86PutPop(Tat(d, btUinteger));
}

static void divI(VirtualReg *d, VirtualReg *s) { divMod(d, s, false); }
static void modI(VirtualReg *d, VirtualReg *s) { divMod(d, s, true); }

static void addrOf(VirtualReg *d, VirtualReg *s) {
    // A vrOfs operand is already an address, so it is moved like a constant. Other operands need
    // lea, whose operand is written without a size keyword.
    if (s->kind == vrOfs) {
        x86PutMov(T(d), T(s));
        return;
    }
    ins2("lea", T(d), x86OperandText(s, typeNone, 0, zqFalse, zqFalse));
}

static void deref(VirtualReg *d, VirtualReg *s) { x86PutMov(T(d), Tat(s, btUinteger)); }

// ---- shifts and logic ----

static void logic2(const char *m, VirtualReg *d, VirtualReg *s) {
    ins2(m, T(d), Tat(s, isImm(s) ? d->dtype : s->dtype));
}
static void andI(VirtualReg *d, VirtualReg *s) { logic2("and", d, s); }
static void orI(VirtualReg *d, VirtualReg *s) { logic2("or", d, s); }
static void xorI(VirtualReg *d, VirtualReg *s) { logic2("xor", d, s); }
static void andL(VirtualReg *d, VirtualReg *s) { ins2("and", lo(d), lo(s)); ins2("and", hi(d), hi(s)); }
static void orL(VirtualReg *d, VirtualReg *s) { ins2("or", lo(d), lo(s)); ins2("or", hi(d), hi(s)); }
static void xorL(VirtualReg *d, VirtualReg *s) { ins2("xor", lo(d), lo(s)); ins2("xor", hi(d), hi(s)); }

static void notInPlace(VirtualReg *d) {
    // A boolean is flipped with xor 1 so that it stays 0 or 1; a bitwise not would turn 1 into
    // 0xFE, which is still true.
    if (isBoolType(d)) ins2("xor", T(d), "1"); else ins1("not", T(d));
}

static void eqvI(VirtualReg *d, VirtualReg *s) {
    // Equivalence is the inverse of exclusive or: the result is true for booleans when both sides
    // are equal.
    logic2("xor", d, s);
    notInPlace(d);
}

static void eqvL(VirtualReg *d, VirtualReg *s) {
    xorL(d, s);
    ins1("not", lo(d));
    ins1("not", hi(d));
}

static void impI(VirtualReg *d, VirtualReg *s) {
    // Implication is computed as (not d) or s, so d has to be inverted before s is merged in. With
    // d = 1 and s = 0 the result is 0.
    notInPlace(d);
    logic2("or", d, s);
}

static void impL(VirtualReg *d, VirtualReg *s) {
    ins1("not", lo(d));
    ins1("not", hi(d));
    orL(d, s);
}

// Shifts d in place. A variable count must be in cl, and most of the work is to get it there when
// ecx is live, is the destination, or is part of the destination's address.
static void shiftInt(bool left, VirtualReg *d, VirtualReg *c) {
    const char *m = left ? (sgn(d) ? "sal" : "shl") : (sgn(d) ? "sar" : "shr");
    if (isImm(c)) {
        ins2(m, T(d), std::to_string(c->imm));
        return;
    }
    bool dUsesEcx = uses(d, xrEcx);
    bool savedBusy = false, exchanged = false;
    if (dUsesEcx) {
        // For d in ecx this push already saves the value to shift. For a memory d it saves the
        // address register, and the value is pushed on top of it.
        ins("push ecx");
        if (!isReg(d)) x86PutPush(Tat(d, btUinteger));
    } else if (!x86IsReg(c, xrEcx) && !x86RegIsFree(0, xrEcx)) {
        ins("push ecx");
        savedBusy = true;
    }
    // One byte of a count in memory is enough, since the shift reads nothing but cl.
    if (isMem(c)) x86PutMov("cl", Tat(c, btUbyte));
    else if (!x86IsReg(c, xrEcx)) x86PutMov("ecx", r32(c->reg));
    string target = T(d);
    if (dUsesEcx) {
        // The value waits on the stack top; it is fetched into eax.
        if (x86RegIsFree(0, xrEax)) {
            ins("pop eax");
        } else {
            // eax is live here, so it trades places with the waiting value and its old contents
            // stay in the slot.
            ins("xchg eax, [esp]");
            exchanged = true;
        }
        target = regAt(d->dtype, xrEax);
    }
    ins2(m, target, "cl");
    if (dUsesEcx) {
        if (!isReg(d)) {
            // Without the exchange this restores ecx directly. After it, the stack top holds the
            // old eax with the old ecx beneath: the pop brings the old eax into ecx, the xchg
            // swaps it with the old ecx, and the later pop of eax finds its own value. ecx has to
            // be right before the result is stored through it.
            ins("pop ecx");
            if (exchanged) ins("xchg ecx, [esp]");
        }
        x86PutMov(T(d), target);
    }
    if (exchanged) ins("pop eax");
    if (savedBusy) ins("pop ecx");
}

static void shlI(VirtualReg *d, VirtualReg *c) { shiftInt(true, d, c); }
static void shrI(VirtualReg *d, VirtualReg *c) { shiftInt(false, d, c); }

static void shiftLong(bool left, VirtualReg *d, VirtualReg *c) {
    // F is the half that receives bits and G the half that supplies them: high and low for a left
    // shift, low and high for a right shift. The code below can thus serve both directions.
    string F = left ? hi(d) : lo(d), G = left ? lo(d) : hi(d);
    bool fReg = isReg(d), gReg = isReg(d);
    const char *dbl = left ? "shld" : "shrd";
    const char *plain = left ? "shl" : (sgn(d) ? "sar" : "shr");
    auto clear = [&](const string &x, bool reg) {
        if (reg) ins2("xor", x, x); else x86PutMov(x, "0");
    };
    if (isImm(c)) {
        int64_t n = c->imm;
        // No original bit survives a shift by 64 or more, so both halves become 0, except in a
        // signed right shift.
        if (n >= 64) {
            if (!left && sgn(d)) {
                // a signed right shift by 64 or more leaves the sign
                if (fReg) { x86PutMov(F, G); ins2("sar", F, "31"); x86PutMov(G, F); return; }
                Temp t = tempBegin(d, nullptr, false);
                x86PutMov(r32(t.reg), G);
                ins2("sar", r32(t.reg), "31");
                x86PutMov(F, r32(t.reg));
                x86PutMov(G, r32(t.reg));
                tempEnd(t);
                return;
            }
            clear(G, gReg);
            clear(F, fReg);
            return;
        }
        // From 32 to 63 the supplying half moves over whole and is then shifted by the rest.
        // Shifting left by 40 makes the high half the old low half shifted by 8, and the low half
        // 0.
        if (n >= 32) {
            // The register number -1 marks that no scratch register was taken, which is checked
            // before tempEnd.
            Temp t{-1, false, false};
            if (fReg || gReg) {
                x86PutMov(F, G);
            } else {
                t = tempBegin(d, nullptr, false);
                x86PutMov(r32(t.reg), G);
                x86PutMov(F, r32(t.reg));
            }
            // F already has its copy of G, so G can now be filled with zeros or, for a signed
            // right shift, with the sign.
            if (!left && sgn(d)) ins2("sar", G, "31"); else clear(G, gReg);
            // At exactly 32 the move alone is the result.
            if (n > 32) ins2(plain, F, std::to_string(n - 32));
            if (t.reg >= 0) tempEnd(t);
            return;
        }
        string ns = std::to_string(n);
        if (gReg) {
            // The double shift must come first, as it takes its incoming bits from the unshifted
            // G. Shifting 0x00000001_80000000 left by 4 gives a high half of 0x18, and then the
            // low half becomes 0.
            x86PutInsn(string(dbl) + " " + F + ", " + G + ", " + ns);
            ins2(plain, G, ns);
        } else {
            Temp t = tempBegin(d, nullptr, false);
            // The second operand of shld and shrd must be a register, so G is loaded first when it
            // is in memory. F may stay in memory.
            x86PutMov(r32(t.reg), G);
            x86PutInsn(string(dbl) + " " + F + ", " + r32(t.reg) + ", " + ns);
            ins2(plain, r32(t.reg), ns);
            x86PutMov(G, r32(t.reg));
            tempEnd(t);
        }
        return;
    }
    // A variable count: computed in edx:eax on a stack copy of the value.
    x86PutPush(hi(d));
    // With the low half on top, the copy is addressed as [esp+0] for the low and [esp+4] for the
    // high half.
    x86PutPush(lo(d));
    int32_t k = 0;
    bool ecxSaved = false;
    if (x86IsReg(c, xrEcx)) {
    } else {
        string cnt = isReg(c) ? r32(c->reg) : Tat(c, btUinteger);
        if (isImm(c)) cnt = std::to_string(c->imm);
        // ecx can be overwritten when it is free or is part of a register destination, whose value
        // is already on the stack.
        if (x86RegIsFree(0, xrEcx) || (isReg(d) && uses(d, xrEcx))) {
            x86PutMov("ecx", cnt);
        } else {
            // Otherwise the pushed count is swapped with ecx, which keeps the old ecx in the slot.
            // The value's copy then lies four bytes further up, hence k.
            x86PutPush(cnt);
            ins("xchg ecx, [esp]");
            k = 4;
            ecxSaved = true;
        }
    }
    auto slot = [&](int32_t o) { return "[esp+" + std::to_string(k + o) + "]"; };
    // A register may be loaded with a plain mov if its old contents are not needed: it is part of
    // a register destination, or it is free and not used in the destination's address. In the
    // other cases the xchg keeps the old contents in the value's slot.
    bool eaxMov = (isReg(d) && uses(d, xrEax)) || (!uses(d, xrEax) && x86RegIsFree(0, xrEax));
    bool edxMov = (isReg(d) && uses(d, xrEdx)) || (!uses(d, xrEdx) && x86RegIsFree(0, xrEdx));
    if (eaxMov) x86PutMov("eax", slot(0)); else x86PutXchg("eax", slot(0));
    if (edxMov) x86PutMov("edx", slot(4)); else x86PutXchg("edx", slot(4));
    string l = newLabel();
    if (left) {
        ins("shld edx, eax, cl");
        ins("shl eax, cl");
    } else {
        ins("shrd eax, edx, cl");
        ins(sgn(d) ? "sar edx, cl" : "shr edx, cl");
    }
    // The processor takes 32-bit shift counts modulo 32, so a count of 40 has shifted by 8 so far.
    // If bit 5 is set, one half moves over to the other and the vacated half is filled with zeros
    // or the sign.
    ins("test cl, 32");
    ins1("jz", l);
    if (left) {
        ins("mov edx, eax");
        ins("xor eax, eax");
    } else {
        ins("mov eax, edx");
        ins(sgn(d) ? "sar edx, 31" : "xor edx, edx");
    }
    x86PutLabel(l);
    // Comes before the two stores below, which address the slots without the extra four bytes of
    // k.
    if (ecxSaved) ins("pop ecx");
    // An xchg stores the result half and brings the old register contents back in one step,
    // matching the choice made when the register was loaded.
    if (edxMov) ins("mov [esp+4], edx"); else ins("xchg edx, [esp+4]");
    if (eaxMov) ins("mov [esp+0], eax"); else ins("xchg eax, [esp+0]");
    // By now the borrowed registers are restored, so a destination addressed through one of them
    // is reached correctly.
    x86PutPop(lo(d));
    x86PutPop(hi(d));
}

static void shlL(VirtualReg *d, VirtualReg *c) { shiftLong(true, d, c); }
static void shrL(VirtualReg *d, VirtualReg *c) { shiftLong(false, d, c); }

// ---- compares ----

static string labelText(SymbolRecord *label) {
    // Without a label of its own the caller gets a fresh one, as compareLong does when it produces
    // a value instead of a jump.
    return label != nullptr ? x86SymName(label) : newLabel();
}

// Turns the flags of a preceding compare into a value: 0 or -1, or 0 or 1 for a boolean unless
// alwaysSpread is set. Until the flags are used, just instructions that leave them alone may be
// put out.
static void setResult(VirtualReg *r, const char *code, bool alwaysSpread, const char *sep) {
    if (cpu() == cpu386) {
        string l = newLabel();
        // The 386 path assumes true and jumps over the clearing when the condition holds. mov does
        // not change the flags, so it can stand between the compare and the jump.
        x86PutMov(T(r), (!alwaysSpread && isBoolType(r)) ? "1" : "-1");
        x86PutInsn(string("j") + code + " " + l);
        ins2("xor", T(r), T(r));
        x86PutLabel(l);
        return;
    }
    if (isReg(r) && (r->reg == xrEsi || r->reg == xrEdi)) {
        // esi and edi have no byte name, so the condition is set in dl. If edx is live, the two
        // exchanges lend it for one instruction and then give it back its old contents.
        if (x86RegIsFree(0, xrEdx)) {
            x86PutInsn(string("set") + code + sep + "dl");
            x86PutMov(r32(r->reg), "edx");
        } else {
            x86PutXchg("edx", r32(r->reg));
            x86PutInsn(string("set") + code + sep + "dl");
            x86PutXchg("edx", r32(r->reg));
        }
    } else {
        x86PutInsn(string("set") + code + " " + Tat(r, btByte));
    }
    if (alwaysSpread || !isBoolType(r)) {
        // The shift moves bit 0 into the carry, and subtracting the register from itself with
        // borrow gives 0 or -1. A set byte of 1 becomes -1. Leftovers in the upper bytes do not
        // matter, because just bit 0 reaches the carry.
        ins2("shr", T(r), "1");
        ins2("sbb", T(r), T(r));
    }
}

static void compareInt(VirtualReg *r, SymbolRecord *label, const char *code, VirtualReg *a,
                       VirtualReg *b) {
    // Testing a register against itself sets the conditions just as a compare with 0 would, with
    // carry and overflow clear, so the signed and unsigned jumps both still work.
    if (isImm(b) && b->imm == 0 && isReg(a))
        ins2("test", T(a), T(a));
    else
        ins2("cmp", T(a), Tat(b, isImm(b) ? a->dtype : b->dtype));
    // No result register means that the compare is fused with a jump to the label; otherwise the
    // flags become a value. compareFloat uses the same convention.
    if (r == nullptr) {
        x86PutInsn(string("j") + code + " " + labelText(label));
        return;
    }
    setResult(r, code, false, " ");
}

static void compareLong(VirtualReg *r, SymbolRecord *label, const char *c1, const char *c2,
                        const char *c3, VirtualReg *a, VirtualReg *b, bool jumpFalseFirst) {
    // l1 is where a true relation goes and l2 where a false one goes. For a jump l1 is the target
    // and l2 simply falls through; for a value l1 keeps the -1 and l2 clears it.
    string l1 = labelText(r == nullptr ? label : nullptr), l2 = newLabel();
    ins2("cmp", hi(a), hi(b));
    // Set between the compare and its jumps, which works because mov keeps the flags. The low
    // halves are read after this, so r must not share a register with them.
    if (r != nullptr) x86PutMov(T(r), "-1");
    // The high halves decide unless they are equal. For equality a difference means false, so
    // jumpFalseFirst sends the first jump to l2. For a greater test with high halves 1 and 0, the
    // result is true without looking at the low halves.
    x86PutInsn(string("j") + c1 + " " + (jumpFalseFirst ? l2 : l1));
    if (c2[0] != 0) x86PutInsn(string("j") + c2 + " " + l2);
    ins2("cmp", lo(a), lo(b));
    x86PutInsn(string("j") + c3 + " " + l1);
    x86PutLabel(l2);
    if (r != nullptr) {
        ins2("xor", T(r), T(r));
        x86PutLabel(l1);
    }
}

// An unordered compare, with a NaN on either side, sets carry, parity and zero together. These
// conditions would then read as true, so they need a parity test first. "a" and "ae" need a clear
// carry and are false by themselves.
static bool needsOrderedTest(const string &c) { return c == "b" || c == "be" || c == "e" || c == "z"; }
static bool isNotEqual(const string &c) { return c == "ne" || c == "nz"; }

void x86FloatCondJump(const char *code, const std::string &target) {
    string c = code;
    if (isNotEqual(c)) {
        // A NaN differs from everything, so the unordered case jumps to the target as well.
        ins1("jp", target);
        ins1("jne", target);
    } else if (needsOrderedTest(c)) {
        string skip = newLabel();
        // The parity jump skips the real test, which makes the unordered case fall through as
        // false.
        ins1("jp", skip);
        ins1(("j" + c).c_str(), target);
        x86PutLabel(skip);
    } else {
        ins1(("j" + c).c_str(), target);
    }
}

void x86FloatCondValue(VirtualReg *r, const char *code) {
    string c = code;
    if (!isNotEqual(c) && !needsOrderedTest(c)) {
        if (cpu() == cpu386) {
            string l = newLabel();
            // mov keeps the flags, so the value is set to true, kept if the condition holds and
            // set to false otherwise.
            ins2("mov", T(r), "-1");
            ins1(("j" + c).c_str(), l);
            ins2("mov", T(r), "0");
            x86PutLabel(l);
        } else {
            setResult(r, code, true, "\t");
        }
        return;
    }
    // mov leaves the flags alone; both tests read the same compare.
    bool ne = isNotEqual(c);
    string opposite = c == "b" ? "jae" : c == "be" ? "ja" : "jne";
    string done = newLabel();
    // Starts with the answer for an unordered compare: true for not equal, false for the rest. The
    // value is replaced only if both jumps fall through. For "b" that means: start at 0, leave on
    // parity, leave on jae, else store -1.
    ins2("mov", T(r), ne ? "-1" : "0");
    ins1("jp", done);
    ins1(ne ? "jne" : opposite.c_str(), done);
    ins2("mov", T(r), ne ? "0" : "-1");
    x86PutLabel(done);
}

// The 686 form compares b with a (fcomip with b on top); the older one
// compares a with b and brings the status word into the flags with sahf,
// which puts the unordered bit where fcomip puts it.
static void compareFloat(VirtualReg *r, SymbolRecord *label, const char *code, VirtualReg *,
                         VirtualReg *b) {
    if (cpu() < cpu686) {
        // Both forms take the two operands off the x87 stack, as the 686 path does with fcomip and
        // fstp.
        if (isReg(b)) ins("fcompp"); else ins1("fcomp", T(b));
        // eax goes unsaved in two cases: it receives the result anyway, or it is free and the
        // compare ends in a jump.
        bool usable = (x86RegIsFree(0, xrEax) && r == nullptr) || x86IsReg(r, xrEax);
        if (!usable) ins("push eax");
        ins("fnstsw ax");
        ins("sahf");
        if (!usable) ins("pop eax");
    } else {
        // The left operand is on top when both are on the x87 stack, so they are swapped to get b
        // there. A b in memory is loaded on top directly.
        if (isReg(b)) ins("fxch"); else ins1("fld", T(b));
        ins("fcomip st, st(1)");
        // Discards the left operand and keeps the flags for the jump or the value that follows.
        ins("fstp st(0)");
    }
    if (r == nullptr) {
        x86FloatCondJump(code, labelText(label));
        return;
    }
    x86FloatCondValue(r, code);
}

// The condition codes of one relation for the different operand kinds and processors. The row
// number is the Rel argument of the compare templates, so rows and template arguments have to stay
// in step.
struct CmpCodes {
    const char *intSigned, *intUnsigned;
    // For 64-bit values: the first two codes follow the compare of the high halves, in a signed
    // and an unsigned form, and an empty second code means no second jump. long3 follows the
    // compare of the low halves and is unsigned in both forms, as a low half has no sign.
    const char *long1s, *long2s, *long1u, *long2u, *long3;
    const char *float686, *float486; // b against a, a against b
};

// Relations in slot order: gt, lt, eq, ne, ge, le.
static const CmpCodes cmpCodes[6] = {
    {"g", "a", "g", "l", "a", "b", "a", "b", "a"},
    {"l", "b", "l", "g", "b", "a", "b", "a", "b"},
    {"e", "e", "ne", "", "ne", "", "e", "e", "e"},
    {"ne", "ne", "ne", "", "ne", "", "ne", "ne", "ne"},
    {"ge", "ae", "g", "l", "a", "b", "ae", "be", "ae"},
    {"le", "be", "l", "g", "b", "a", "be", "ae", "be"},
};

template <int Rel> static void cmpI(VirtualReg *r, SymbolRecord *l, VirtualReg *a, VirtualReg *b) {
    const CmpCodes &c = cmpCodes[Rel];
    // The left operand's type alone decides between the signed and the unsigned condition.
    compareInt(r, l, sgn(a) ? c.intSigned : c.intUnsigned, a, b);
}

template <int Rel> static void cmpL(VirtualReg *r, SymbolRecord *l, VirtualReg *a, VirtualReg *b) {
    const CmpCodes &c = cmpCodes[Rel];
    bool s = sgn(a);
    // Row 2 is equality, the one relation whose first code, "ne", leads to false.
    compareLong(r, l, s ? c.long1s : c.long1u, s ? c.long2s : c.long2u, c.long3, a, b, Rel == 2);
}

template <int Rel> static void cmpF(VirtualReg *r, SymbolRecord *l, VirtualReg *a, VirtualReg *b) {
    const CmpCodes &c = cmpCodes[Rel];
    // The two x87 sequences compare in opposite directions, so the code must match the sequence
    // that compareFloat picks by the same processor test.
    compareFloat(r, l, cpu() >= cpu686 ? c.float686 : c.float486, a, b);
}

// ---- unary and math ----

static void negI(VirtualReg *d, VirtualReg *) { ins1("neg", T(d)); }
static void negL(VirtualReg *d, VirtualReg *) {
    ins1("neg", lo(d));
    // The first neg sets the carry unless the low half was 0, and the high half takes that carry
    // in before it is negated. For 1 the low half becomes 0xFFFFFFFF with carry, the high half
    // goes from 0 to 1 and then to 0xFFFFFFFF, which is -1.
    ins2("adc", hi(d), "0");
    ins1("neg", hi(d));
}
static void notI(VirtualReg *d, VirtualReg *) { notInPlace(d); }
static void notL(VirtualReg *d, VirtualReg *) {
    ins1("not", lo(d));
    ins1("not", hi(d));
}

// Works without a jump: the sign is spread into a mask m, and (x xor m) - m is the result. For -5
// the mask is -1, the xor gives 4 and the subtraction 5. The smallest value of a type stays as it
// is, since its positive counterpart does not fit.
static void absI(VirtualReg *d, VirtualReg *) {
    Temp t = tempBegin(d, nullptr, sz(d) == 1);
    string r = regAt(d->dtype, t.reg);
    x86PutMov(r, T(d));
    ins2("sar", r, std::to_string(8 * sz(d) - 1));
    ins2("xor", T(d), r);
    ins2("sub", T(d), r);
    tempEnd(t);
}

static void absL(VirtualReg *d, VirtualReg *) {
    Temp t = tempBegin(d, nullptr, false);
    string r = r32(t.reg);
    x86PutMov(r, hi(d));
    ins2("sar", r, "31");
    ins2("xor", lo(d), r);
    ins2("xor", hi(d), r);
    // Same mask method as absI, with the borrow carried from the low halves into the high ones.
    ins2("sub", lo(d), r);
    ins2("sbb", hi(d), r);
    tempEnd(t);
}

static void sgnI(VirtualReg *d, VirtualReg *) {
    string l = newLabel();
    // One compare serves both jumps, because the movs between them leave the flags alone. A zero
    // stays untouched; -7 is first set to 1, does not leave at jg, and becomes -1.
    ins2("cmp", T(d), "0");
    ins1("je", l);
    x86PutMov(T(d), "1");
    ins1("jg", l);
    x86PutMov(T(d), "-1");
    x86PutLabel(l);
}

static void sgnL(VirtualReg *d, VirtualReg *) {
    string l = newLabel();
    Temp t = tempBegin(d, nullptr, false);
    string r = r32(t.reg);
    // d is overwritten before its low half is tested, so that half is kept in a scratch register.
    x86PutMov(r, lo(d));
    ins2("cmp", hi(d), "0");
    x86PutMov(lo(d), "-1");
    x86PutMov(hi(d), "-1");
    // This jump and the jg below still read the compare of the high half. If the high half is 0,
    // the value is positive or zero, and the saved low half decides between 1 and 0.
    ins1("jl", l);
    x86PutMov(lo(d), "1");
    x86PutMov(hi(d), "0");
    ins1("jg", l);
    ins2("cmp", r, "0");
    ins1("jne", l);
    x86PutMov(lo(d), "0");
    x86PutLabel(l);
    tempEnd(t);
}

static void negF(VirtualReg *, VirtualReg *) { ins("fchs"); }
static void absF(VirtualReg *, VirtualReg *) { ins("fabs"); }

static void sgnF(VirtualReg *, VirtualReg *) {
    string l = newLabel();
    if (cpu() < cpu686) {
        bool save = !x86RegIsFree(0, xrEax);
        if (save) ins("push eax");
        ins("ftst");
        ins("fnstsw ax");
        ins("sahf");
        if (save) ins("pop eax");
    } else {
        // Puts a zero under the value and compares the value with it. fcomip pops the value, so
        // the zero stands in its place, which is already the result when they are equal.
        ins("fldz");
        ins("fxch");
        ins("fcomip st, st(1)");
    }
    ins1("jz", l);
    // Replaces what is on the stack with 1.0. These x87 instructions leave the processor flags
    // alone, so ja still tests the compare above and a negative value goes on to fchs.
    ins("fstp st(0)");
    ins("fld1");
    ins1("ja", l);
    ins("fchs");
    x86PutLabel(l);
}

static void lines(std::initializer_list<const char *> list) {
    for (const char *s : list) ins(s);
}

static void sinF(VirtualReg *, VirtualReg *) { ins("fsin"); }
static void cosF(VirtualReg *, VirtualReg *) { ins("fcos"); }
// fptan pushes a 1.0 above its result, which is dropped here.
static void tanF(VirtualReg *, VirtualReg *) { lines({"fptan", "fstp st(0)"}); }
// fpatan takes the arctangent of st(1) / st(0), so a 1 on top gives the plain arctangent.
static void atanF(VirtualReg *, VirtualReg *) { lines({"fld1", "fpatan"}); }
static void asinF(VirtualReg *, VirtualReg *) {
    // Computes the arcsine as the arctangent of x / sqrt(1 - x*x). For x = 1 the root is 0 and
    // fpatan gives a quarter turn. acosF swaps the two values to get the arctangent of the inverse
    // quotient.
    lines({"fld st(0)", "fmul st(0), st(0)", "fld1", "fsubrp", "fsqrt", "fpatan"});
}
static void acosF(VirtualReg *, VirtualReg *) {
    lines({"fld st(0)", "fmul st(0), st(0)", "fld1", "fsubrp", "fsqrt", "fxch", "fpatan"});
}
static void sqrtF(VirtualReg *, VirtualReg *) { ins("fsqrt"); }
// fyl2x gives st(1) times the base-2 logarithm of st(0), so with ln 2 beneath x the result is the
// natural logarithm.
static void logF(VirtualReg *, VirtualReg *) { lines({"fldln2", "fxch", "fyl2x"}); }
static void expF(VirtualReg *, VirtualReg *) {
    // Computes e^x as 2^(x * log2 e). f2xm1 accepts just exponents from -1 to 1, so the product is
    // split into a rounded integer and a rest: the rest goes through f2xm1, the 1 it leaves out is
    // added back, and fscale applies the integer part. The last fstp removes the integer from
    // under the result.
    lines({"fldl2e", "fmulp st(1), st", "fld st", "frndint", "fsub st(1), st", "fxch", "f2xm1",
           "push 0x3f800000", "fadd dword ptr [esp]", "add esp, 4", "fscale", "fstp st(1)"});
}
static void convD2S(VirtualReg *, VirtualReg *) {
    // x87 registers hold more precision than a single, so storing and reloading the value forces
    // the rounding.
    lines({"sub esp, 4", "fstp dword ptr [esp]", "fld dword ptr [esp]", "add esp, 4"});
}
static void fxchH(VirtualReg *d, VirtualReg *) { ins1("fxch", x86RegNames[3][d->reg < 0 ? 1 : d->reg]); }

static void atan2F(VirtualReg *, VirtualReg *s) {
    // Brings the right operand on top, so that fpatan divides the left one by it.
    if (isReg(s)) ins("fxch"); else ins1("fld", T(s));
    ins("fpatan");
}

static void powF(VirtualReg *, VirtualReg *s) {
    if (!isReg(s)) {
        ins1("fld", T(s));
        // fyl2x multiplies st(1) by the logarithm of st(0), so the exponent has to lie under the
        // base. With both operands on the x87 stack that order is already given.
        ins("fxch");
    }
    // Forms the exponent times log2 of the base and raises 2 to that power, with the same split
    // into integer and rest as in expF.
    lines({"fabs", "fyl2x", "fld st(0)", "frndint", "fsub st(1), st(0)", "fxch", "f2xm1", "fld1",
           "faddp", "fscale", "fstp st(1)"});
}

// Switches the x87 rounding mode and leaves the old control word at [esp]. The caller has to
// reload it with fldcw and release the four bytes.
static void pushRoundingControl(const string &r, const char *mode) {
    ins("sub esp, 4");
    ins("fnstcw [esp]");
    x86PutMov(r, "[esp]");
    // The mode is bits 10 and 11 of the control word. They are cleared before the new mode is
    // merged in; for "11" this is not needed, since the or sets both bits anyway.
    if (std::strcmp(mode, "11") != 0) ins2("and", r, "0b1111001111111111");
    ins2("or", r, string("0b0000") + mode + "0000000000");
    x86PutPush(r);
    ins("fldcw [esp]");
    ins("add esp, 4");
}

// Rounds st(0) under a temporary mode: kind 1 rounds down, kind 2 cuts towards zero, and kind 3
// leaves the part that kind 2 cuts off. For -2.5 these give -3, -2 and -0.5.
static void roundMode(int32_t kind) {
    int32_t r = x86PickFreeReg(0);
    bool saved = false;
    // With no free register eax is borrowed. It is pushed before the control word, so it must be
    // popped after that slot has been released.
    if (r < 0) {
        r = xrEax;
        saved = true;
        ins("push eax");
    }
    pushRoundingControl(r32(r), kind == 1 ? "01" : "11");
    if (kind == 3) lines({"fld st(0)", "frndint", "fsubp"});
    else ins("frndint");
    ins("fldcw [esp]");
    ins("add esp, 4");
    if (saved) ins("pop eax");
}

static void floorF(VirtualReg *, VirtualReg *) { roundMode(1); }
static void fixF(VirtualReg *, VirtualReg *) { roundMode(2); }
static void fracF(VirtualReg *, VirtualReg *) { roundMode(3); }

// ---- control flow and text ----

static void callH(VirtualReg *, SymbolRecord *target, int32_t n) {
    ins1("call", x86SymName(target));
    // n is the number of argument bytes to remove after the call; with 0 the stack pointer is left
    // as the callee returns it.
    if (n != 0) ins2("add", "esp", std::to_string(n));
}

static void callIndirectH(VirtualReg *a, SymbolRecord *, int32_t n) {
    ins1("call", Tat(a, btUinteger));
    if (n != 0) ins2("add", "esp", std::to_string(n));
}

static void branchH(VirtualReg *, SymbolRecord *label, int32_t op) {
    // The order must follow the operation codes from opJeq to opJle, because the code indexes the
    // table directly. Codes outside that range put out nothing.
    static const char *const jumps[6] = {"je ", "jg ", "jl ", "jne ", "jge ", "jle "};
    if (op >= opJeq && op <= opJle) x86PutInsn(jumps[op - opJeq] + x86SymName(label));
}

static void jmpH(VirtualReg *, SymbolRecord *label, int32_t) { ins1("jmp", x86SymName(label)); }
static void jmpIndirectH(VirtualReg *a, SymbolRecord *, int32_t) { ins1("jmp", Tat(a, btUinteger)); }
static void retH(VirtualReg *a, VirtualReg *) { ins1("ret", std::to_string(a != nullptr ? a->imm : 0)); }
static void labelH(SymbolRecord *label) { x86PutLabel(x86SymName(label)); }
static void publicLabelH(SymbolRecord *label) { x86PutRaw("\r\n.globl " + x86SymName(label) + "\r\n"); }

// ---- the stack ----

static void stackAdjust(VirtualReg *a, int64_t) {
    // A positive amount reserves stack space by lowering esp, and a negative one releases it.
    int64_t n = a->imm;
    if (n > 0) ins2("sub", "esp", std::to_string(n));
    else ins2("add", "esp", std::to_string(-n));
}

static void pushI(VirtualReg *a, int64_t) {
    if (isImm(a)) {
        x86PutPush(Tat(a, isBoolType(a) ? uint32_t(btBoolean) : uint32_t(btInteger)));
        return;
    }
    if (isReg(a)) {
        // A narrow value is pushed as its full 32-bit register, so that it takes a whole dword
        // slot like the other integers here.
        x86PutPush(sz(a) < 4 ? r32(a->reg) : T(a));
        return;
    }
    if (a->kind == vrOfs || sz(a) >= 4) {
        x86PutPush(a->kind == vrOfs ? T(a) : Tat(a, btUinteger));
        return;
    }
    Temp t = tempBegin(a, nullptr, false, false);
    if (!t.busy) {
        ins2("movzx", r32(t.reg), T(a));
        x86PutPush(r32(t.reg));
    } else {
        // With no free register the push both makes the slot and saves the register. After the
        // load, the xchg puts the value in the slot and returns the old contents to the register.
        x86PutPush(r32(t.reg));
        ins2("movzx", r32(t.reg), T(a));
        x86PutXchg(r32(t.reg), "dword ptr [esp]");
    }
}

static void pushF(VirtualReg *a, int64_t) {
    if (isReg(a)) {
        ins("sub esp," + std::to_string(sz(a)));
        ins1("fstp", string(x86SizeKeyword(a->dtype)) + " [esp]");
        return;
    }
    if (a->dtype != btSingle) {
        // The upper dword is pushed first, so that the double lies in memory in its normal order.
        x86PutPush(Toff(a, btUinteger, 4));
        x86PutPush(Toff(a, btUinteger, 0));
    } else {
        x86PutPush(T(a));
    }
}

static void pushL(VirtualReg *a, int64_t) {
    x86PutPush(hi(a));
    x86PutPush(lo(a));
}

static void popI(VirtualReg *a, int64_t) {
    if (isImm(a)) {
        // An immediate here is a number of bytes to discard, not a destination. One dword goes
        // with a pop into eax when that register is free.
        if (a->imm == 4 && x86RegIsFree(0, xrEax)) ins("pop eax");
        else ins2("add", "esp", std::to_string(a->imm));
        return;
    }
    if (isReg(a)) {
        x86PutPop(sz(a) < 4 ? r32(a->reg) : T(a));
        return;
    }
    if (sz(a) >= 4) {
        x86PutPop(Tat(a, btUinteger));
        return;
    }
    // The slot is a dword but the destination is smaller, so just the low part is stored. If the
    // scratch register is live, its old value waits in the popped slot itself and returns with the
    // final pop.
    Temp t = tempBegin(a, nullptr, sz(a) == 1, false);
    string part = sz(a) == 1 ? r8(t.reg) : r16(t.reg);
    if (!t.busy) {
        x86PutMov(r32(t.reg), "dword ptr [esp]");
        x86PutMov(T(a), part);
        ins("add esp, 4");
    } else {
        x86PutXchg(r32(t.reg), "dword ptr [esp]");
        x86PutMov(T(a), part);
        x86PutPop(r32(t.reg));
    }
}

static void popF(VirtualReg *a, int64_t) {
    if (isReg(a)) {
        ins1("fld", string(x86SizeKeyword(a->dtype)) + " [esp]");
        ins("add esp," + std::to_string(sz(a)));
        return;
    }
    if (a->dtype != btSingle) {
        // The reverse order of pushF: the low dword is on top and comes off first.
        x86PutPop(Toff(a, btUinteger, 0));
        x86PutPop(Toff(a, btUinteger, 4));
    } else {
        x86PutPop(T(a));
    }
}

static void popL(VirtualReg *a, int64_t) {
    x86PutPop(lo(a));
    x86PutPop(hi(a));
}

// Pushes a block from its end to its start, so that it lies in memory in its original order. A
// tail of one to three bytes goes first, in a dword slot of its own.
static void pushUdt(VirtualReg *a, int64_t bytes) {
    int32_t n = int32_t(bytes);
    int32_t rest = n % 4;
    if (rest != 0) {
        Temp t = tempBegin(a, nullptr, false);
        string r = r32(t.reg);
        if (rest == 3) {
            // Three bytes are built from two reads, so that nothing past the block is touched.
            // With 7 bytes, the one at offset 6 is shifted up by 16 and the word at offset 4 fills
            // the low half.
            ins2("movzx", r, Toff(a, btUbyte, n - 1));
            ins2("shl", r, "16");
            x86PutMov(r16(t.reg), Toff(a, btUshort, n - 3));
        } else if (rest == 2) {
            ins2("movzx", r, Toff(a, btUshort, n - 2));
        } else {
            ins2("movzx", r, Toff(a, btUbyte, n - 1));
        }
        if (!t.busy) {
            x86PutPush(r);
        } else {
            // the register was saved in the slot the push made
            x86PutXchg(r, "dword ptr [esp]");
        }
    }
    // Starts at the last whole dword: 7 bytes give one push at offset 0, and fewer than 4 bytes
    // give none.
    for (int32_t o = (n & ~3) - 4; o >= 0; o -= 4) x86PutPush(Toff(a, btUinteger, o));
}

static void popFpu(VirtualReg *, int64_t) { ins("fstp st(0)"); }

// ---- block memory ----

// The address of a block operand: a memory operand that is not of a
// pointer type is the block itself (its address is taken), anything else
// holds the address.
static void addressInto(VirtualReg *v, const char *reg, int32_t regIndex) {
    if (isMem(v) && v->dtype != btPointer)
        ins2("lea", reg, x86OperandText(v, typeNone, 0, zqFalse, zqFalse));
    else if (!x86IsReg(v, regIndex))
        x86PutMov(reg, Tat(v, btUinteger));
}

// Addresses of the blocks in edi and esi, then rep movsd and the tail.
static void blockCopyRep(VirtualReg *d, VirtualReg *s, int32_t n) {
    bool saved[3] = {false, false, false};
    const int32_t regs[3] = {xrEcx, xrEdi, xrEsi};
    for (int32_t i = 0; i < 3; i++) {
        if (!x86RegIsFree(0, regs[i])) {
            saved[i] = true;
            x86PutPush(r32(regs[i]));
        }
    }
    // If the source is addressed through edi, the destination address cannot go there yet and
    // waits in ecx.
    bool waited = uses(s, xrEdi);
    bool srcEcx = uses(s, xrEcx);
    if (waited) {
        // If the source needs ecx too, the exchange moves the waiting address to the stack and
        // gives ecx its old value back. It is popped into edi once esi is loaded.
        if (srcEcx) ins("push ecx");
        addressInto(d, "ecx", xrEcx);
        if (srcEcx) ins("xchg ecx, [esp]");
    } else {
        addressInto(d, "edi", xrEdi);
    }
    // esi is loaded after the destination address was taken, so a destination addressed through
    // esi is still read correctly.
    addressInto(s, "esi", xrEsi);
    if (waited) {
        if (srcEcx) ins("pop edi"); else ins("mov edi, ecx");
    }
    // The rep form leaves esi and edi behind the copied dwords, ready for the tail. A block of
    // exactly 4 bytes has no tail, so a plain move without advancing is enough. For 23 bytes there
    // are 5 dwords, then a word and a byte.
    if (n > 4) {
        x86PutMov("ecx", std::to_string(uint32_t(n) / 4));
        ins("rep movsd");
    } else if (n == 4) {
        ins("mov ecx, [esi]");
        ins("mov [edi], ecx");
    }
    int32_t tail = n % 4;
    if (tail & 2) {
        ins("mov cx, [esi]");
        ins("mov [edi], cx");
        if (tail == 3) {
            ins("add esi, 2");
            ins("add edi, 2");
        }
    }
    if (tail & 1) {
        ins("mov cl, [esi]");
        ins("mov [edi], cl");
    }
    for (int32_t i = 2; i >= 0; i--)
        if (saved[i]) x86PutPop(r32(regs[i]));
}

static void memMove(VirtualReg *d, VirtualReg *s, int64_t bytes, int64_t) {
    int32_t n = int32_t(bytes);
    // Small copies between two memory operands are unrolled. Longer blocks, and operands that hold
    // an address in a register, go through the string instruction.
    if (n > 16 || !isMem(d) || !isMem(s)) {
        blockCopyRep(d, s, n);
        return;
    }
    // An odd length ends in a byte move, which needs a scratch register with a byte name.
    Temp t = tempBegin(d, s, (n & 1) != 0);
    int32_t o = 0;
    // The offset o carries on into the tail: 11 bytes are copied as dwords at 0 and 4, a word at 8
    // and a byte at 10.
    for (int32_t i = 0; i < n / 4; i++, o += 4) {
        x86PutMov(r32(t.reg), Toff(s, btUinteger, o));
        x86PutMov(Toff(d, btUinteger, o), r32(t.reg));
    }
    if (n & 2) {
        x86PutMov(r16(t.reg), Toff(s, btUshort, o));
        x86PutMov(Toff(d, btUshort, o), r16(t.reg));
        o += 2;
    }
    if (n & 1) {
        x86PutMov(r8(t.reg), Toff(s, btUbyte, o));
        x86PutMov(Toff(d, btUbyte, o), r8(t.reg));
    }
    tempEnd(t);
}

static void memSwap(VirtualReg *, VirtualReg *, int64_t, int64_t) {}

static void saveTriple(bool saved[3], const int32_t regs[3]) {
    for (int32_t i = 0; i < 3; i++) {
        // The pushes run upwards through regs and restoreTriple pops downwards, so both need the
        // same register list and an otherwise level stack.
        saved[i] = !x86RegIsFree(0, regs[i]);
        if (saved[i]) x86PutPush(r32(regs[i]));
    }
}

static void restoreTriple(const bool saved[3], const int32_t regs[3]) {
    for (int32_t i = 2; i >= 0; i--)
        if (saved[i]) x86PutPop(r32(regs[i]));
}

static void memClear(VirtualReg *d, VirtualReg *c, int64_t, int64_t) {
    static const int32_t regs[3] = {xrEax, xrEcx, xrEdi};
    // Up to 16 bytes are cleared with immediate stores, which need no register beyond those in the
    // address.
    if (isImm(c) && c->imm < 17) {
        int32_t n = int32_t(c->imm), o = 0;
        for (int32_t i = 0; i < n / 4; i++, o += 4) x86PutMov(Toff(d, btUinteger, o), "0");
        if (n & 2) {
            x86PutMov(Toff(d, btUshort, o), "0");
            o += 2;
        }
        if (n & 1) x86PutMov(Toff(d, btUbyte, o), "0");
        return;
    }
    bool saved[3];
    saveTriple(saved, regs);
    if (isImm(c)) {
        int32_t n = int32_t(c->imm);
        addressInto(d, "edi", xrEdi);
        // eax is cleared after the address was taken, since d may be addressed through it.
        ins("xor eax, eax");
        if (n > 4) {
            x86PutMov("ecx", std::to_string(uint32_t(n) / 4));
            ins("rep stosd");
        } else if (n == 4) {
            ins("mov dword ptr [edi], eax");
        }
        int32_t tail = n % 4;
        if (tail & 2) {
            ins("mov word ptr [edi], ax");
            if (tail == 3) ins("add edi, 2");
        }
        if (tail & 1) ins("mov byte ptr [edi], al");
    } else {
        // The count waits on the stack while the address goes to edi.
        x86PutPush(isReg(c) ? r32(c->reg) : Tat(c, btUinteger));
        addressInto(d, "edi", xrEdi);
        // The count was pushed before edi changed, in case it is held there, and is popped after
        // the address was taken, in case d is addressed through ecx.
        ins("pop ecx");
        // Clears count / 4 dwords and then the remaining count mod 4 bytes: 10 gives two dwords
        // and two bytes. A count of 0 stores nothing, because rep does not run with ecx at 0.
        lines({"xor eax, eax", "push ecx", "shr ecx, 2", "rep stosd", "pop ecx", "and ecx, 3",
               "rep stosb"});
    }
    restoreTriple(saved, regs);
}

static void stackClear(VirtualReg *, VirtualReg *, int64_t bytes, int64_t base) {
    x86ZeroFillLocals(int32_t(bytes), int32_t(base));
}

// ---- debug ----

static void lineBegin(SymbolRecord *proc, intptr_t line, intptr_t count, intptr_t fileKey) {
    // The last argument carries a pointer to text in integer form, so that the debug handlers can
    // share one signature. The caller has to pass a real string pointer there.
    stabsLineBegin(proc, int32_t(line), count, reinterpret_cast<const char *>(fileKey));
}
static void lineEnd(SymbolRecord *proc, intptr_t, intptr_t count, intptr_t) { stabsLineEnd(proc, count); }
static void scopeBegin(SymbolRecord *scope, intptr_t, intptr_t, intptr_t) { stabsScopeOpenMark(scope); }
static void scopeEnd(SymbolRecord *scope, intptr_t, intptr_t, intptr_t) { stabsScopeCloseMark(scope); }

// ---- the table ----

using Bin = void (*)(VirtualReg *, VirtualReg *);

static void setBin(int32_t slot, Bin fn) { x86OpHandlerTable[slot].binary = fn; }

void x86OpHandlersInit() {
    // Clears the table first, so that slots without a handler hold null pointers rather than old
    // ones.
    std::memset(x86OpHandlerTable, 0, sizeof x86OpHandlerTable);
    // Loads: slot 1 + 4 * destination class + source class (I F L B).
    const Bin loads[16] = {loadII, loadIF, loadII, loadIB, loadFIh, loadFF, loadFL, x86LoadFB,
                           loadLI, loadLF, loadLL, loadLB, loadBI, loadBF, loadBL, loadBB};
    // Same index scheme as loads. Where an entry repeats a load routine, that routine handles
    // memory destinations itself. The others need a store of their own, for example to pop the x87
    // result into memory.
    const Bin stores[16] = {storeII, loadIF, storeII, loadIB, storeFI, storeFF, storeFL, storeFB,
                            loadLI, storeLF, loadLL, loadLB, loadBI, loadBF, loadBL, loadBB};
    // Relies on the load slots and the store slots each being 16 consecutive numbers in this
    // order. Long from float, for example, is 4 * 2 + 1, so entry 9.
    for (int32_t i = 0; i < 16; i++) {
        setBin(xopLoadII + i, loads[i]);
        setBin(xopStoreII + i, stores[i]);
    }
    // Operations with the binary signature whose slots follow no computed pattern. Unary handlers
    // and retH are here too; they take two operands and ignore the second.
    const struct {
        int32_t slot;
        Bin fn;
    } bins[] = {
        {xopNop, nop2},       {xopMovI, movI},       {xopMovF, nop2},       {xopMovL, movL},
        {xopAddI, addI},      {xopAddF, addF},       {xopAddL, addL},       {xopSubI, subI},
        {xopSubF, subF},      {xopSubL, subL},       {xopMulI, mulI},       {xopMulF, mulF},
        {xopMulL, mulL},      {xopDivI, divI},       {xopDivF, divF},       {xopModI, modI},
        {xopShlI, shlI},      {xopShlL, shlL},       {xopShrI, shrI},       {xopShrL, shrL},
        {xopAndI, andI},      {xopAndL, andL},       {xopOrI, orI},         {xopOrL, orL},
        {xopXorI, xorI},      {xopXorL, xorL},       {xopEqvI, eqvI},       {xopEqvL, eqvL},
        {xopImpI, impI},      {xopImpL, impL},       {xopAtan2, atan2F},    {xopPow, powF},
        {xopAddrOf, addrOf},  {xopDeref, deref},     {xopNegI, negI},       {xopNegF, negF},
        {xopNegL, negL},      {xopNotI, notI},       {xopNotL, notL},       {xopAbsI, absI},
        {xopAbsF, absF},      {xopAbsL, absL},       {xopSgnI, sgnI},       {xopSgnF, sgnF},
        {xopSgnL, sgnL},      {xopFix, fixF},        {xopFrac, fracF},      {xopConvD2S, convD2S},
        {xopSin, sinF},       {xopAsin, asinF},      {xopCos, cosF},        {xopAcos, acosF},
        {xopTan, tanF},       {xopAtan, atanF},      {xopSqrt, sqrtF},      {xopLog, logF},
        {xopExp, expF},       {xopFloor, floorF},    {xopFxch, fxchH},      {xopRet, retH},
    };
    for (const auto &b : bins) setBin(b.slot, b.fn);
    // Each relation has three consecutive slots, for integer, float and long operands. The
    // template argument is the relation's row in cmpCodes.
    x86OpHandlerTable[xopCmpGtI].compare = cmpI<0>;
    x86OpHandlerTable[xopCmpGtI + 1].compare = cmpF<0>;
    x86OpHandlerTable[xopCmpGtI + 2].compare = cmpL<0>;
    x86OpHandlerTable[xopCmpLtI].compare = cmpI<1>;
    x86OpHandlerTable[xopCmpLtI + 1].compare = cmpF<1>;
    x86OpHandlerTable[xopCmpLtI + 2].compare = cmpL<1>;
    x86OpHandlerTable[xopCmpEqI].compare = cmpI<2>;
    x86OpHandlerTable[xopCmpEqI + 1].compare = cmpF<2>;
    x86OpHandlerTable[xopCmpEqI + 2].compare = cmpL<2>;
    x86OpHandlerTable[xopCmpNeI].compare = cmpI<3>;
    x86OpHandlerTable[xopCmpNeI + 1].compare = cmpF<3>;
    x86OpHandlerTable[xopCmpNeI + 2].compare = cmpL<3>;
    x86OpHandlerTable[xopCmpGeI].compare = cmpI<4>;
    x86OpHandlerTable[xopCmpGeI + 1].compare = cmpF<4>;
    x86OpHandlerTable[xopCmpGeI + 2].compare = cmpL<4>;
    x86OpHandlerTable[xopCmpLeI].compare = cmpI<5>;
    x86OpHandlerTable[xopCmpLeI + 1].compare = cmpF<5>;
    x86OpHandlerTable[xopCmpLeI + 2].compare = cmpL<5>;
    x86OpHandlerTable[xopStackAdjust].stack = stackAdjust;
    x86OpHandlerTable[xopPushI].stack = pushI;
    x86OpHandlerTable[xopPushF].stack = pushF;
    x86OpHandlerTable[xopPushL].stack = pushL;
    x86OpHandlerTable[xopPopI].stack = popI;
    x86OpHandlerTable[xopPopF].stack = popF;
    x86OpHandlerTable[xopPopL].stack = popL;
    x86OpHandlerTable[xopPushUdt].stack = pushUdt;
    x86OpHandlerTable[xopPopFpu].stack = popFpu;
    x86OpHandlerTable[xopCall].branch = callH;
    x86OpHandlerTable[xopCallIndirect].branch = callIndirectH;
    x86OpHandlerTable[xopBranch].branch = branchH;
    x86OpHandlerTable[xopJmp].branch = jmpH;
    x86OpHandlerTable[xopJmpIndirect].branch = jmpIndirectH;
    x86OpHandlerTable[xopLabel].label = labelH;
    x86OpHandlerTable[xopPublicLabel].label = publicLabelH;
    x86OpHandlerTable[xopMemMove].mem = memMove;
    x86OpHandlerTable[xopMemSwap].mem = memSwap;
    x86OpHandlerTable[xopMemClear].mem = memClear;
    x86OpHandlerTable[xopStackClear].mem = stackClear;
    x86OpHandlerTable[xopLineBegin].debug = lineBegin;
    x86OpHandlerTable[xopLineEnd].debug = lineEnd;
    x86OpHandlerTable[xopScopeBegin].debug = scopeBegin;
    x86OpHandlerTable[xopScopeEnd].debug = scopeEnd;
}
