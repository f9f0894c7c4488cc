// emit-x86-sse: the handlers of the SSE mode: float loads, stores, moves,
// pushes and pops; conversions between integers and floats; arithmetic,
// compares, negation, absolute value and sign; the math functions through
// the x87 unit, the fast single sine and cosine; FLOOR, FIX and FRAC; the
// vector replicate and horizontal add.
//
// A float operand with SSE flag 1 is in the xmm register it names (or in
// memory); with flag 0 its value is on top of the x87 stack (a result of a
// procedure that returns in st(0)). xmm7 is free inside every handler.
#include "emit-x86-sse.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "emit-x86.h"
#include "ir-tac.h"
#include "ir.h"
#include "symb-const.h"
#include "symb-mangle.h"
#include "symb-type.h"

using std::string;

// Slots of the float entries (loads and stores: base + 4 * destination
// class + source class; compares: the integer slot + 1).
constexpr int32_t xopLoadIF = xopLoadII + 1, xopLoadFI = xopLoadII + 4, xopLoadFF = xopLoadII + 5,
                  xopLoadFL = xopLoadII + 6, xopLoadFB = xopLoadII + 7, xopLoadLF = xopLoadII + 9;
constexpr int32_t xopStoreIF = xopStoreII + 1, xopStoreFI = xopStoreII + 4,
                  xopStoreFF = xopStoreII + 5, xopStoreFL = xopStoreII + 6,
                  xopStoreLF = xopStoreII + 9;
constexpr int32_t xopCmpGtF = xopCmpGtI + 1, xopCmpLtF = xopCmpLtI + 1, xopCmpEqF = xopCmpEqI + 1,
                  xopCmpNeF = xopCmpNeI + 1, xopCmpGeF = xopCmpGeI + 1, xopCmpLeF = xopCmpLeI + 1;
static_assert(xopLoadLF == 10 && xopStoreLF == 26 && xopCmpLeF == 85);

// The handlers' module-global state.
struct SseState {
    // The x87 handler of the boolean-to-float load, as found before the
    // first installation.
    void (*savedLoadFB)(VirtualReg *d, VirtualReg *s);
};

static SseState sse;

// ---- operand helpers ----

static bool isReg(const VirtualReg *v) { return v != nullptr && v->kind == vrReg; }
static bool isImm(const VirtualReg *v) { return v != nullptr && v->kind == vrImm; }
static bool onX87(const VirtualReg *v) { return isReg(v) && v->sse == 0; }
static int32_t sz(const VirtualReg *v) { return x86TypeSize(v->dtype); }
static bool dbl(const VirtualReg *v) { return sz(v) > 4; }
static bool sgn(const VirtualReg *v) { return x86TypeSigned(v->dtype) != 0; }
static bool isFloat(const VirtualReg *v) {
    return symtabTypeRow(tacReduceType(v->dtype))->typeClass == typeClassFloat;
}
static int32_t width(const VirtualReg *v) { return v->vectorWidth; }

// D: with the size keyword; d: without.
static string D(const VirtualReg *v) { return x86Op(v); }
static string d(const VirtualReg *v) { return x86OperandText(v, typeNone, 0, zqFalse, zqFalse); }
static string Dat(const VirtualReg *v, uint32_t type, int64_t offset) {
    return x86OperandText(v, type, offset, zqFalse, zqTrue);
}

static string N(const VirtualReg *v) { return std::to_string(sz(v)); }
static const char *X(const VirtualReg *v) { return dbl(v) ? "d" : "s"; }
static const char *K(const VirtualReg *v) { return dbl(v) ? "qword ptr" : "dword ptr"; }
static const char *M(const VirtualReg *v) { return dbl(v) ? "movlpd" : "movss"; }
static string Kesp(const VirtualReg *v) { return string(K(v)) + " [esp]"; }
static string r32(int32_t r) { return x86Reg32(r); }
static string r16(int32_t r) { return x86RegNames[1][r]; }
static string r8(int32_t r) { return x86RegNames[0][r]; }
static string xmm(int32_t r) { return "xmm" + std::to_string(r); }

static void ins(const string &s) { x86PutInsn(s); }
static void ins1(const string &m, const string &a) { x86PutInsn(m + " " + a); }
static void ins2(const string &m, const string &a, const string &b) { x86PutInsn(m + " " + a + ", " + b); }
// A scalar mnemonic by precision: stem + "s" or "d".
static string sx(const char *stem, const VirtualReg *v) { return string(stem) + X(v); }

// A constant in memory: the pooled literal of the bit pattern, as an
// unsigned integer of its size, aligned to 16. A packed instruction reads
// 16 bytes at it and names it as an xmmword.
static string literal(uint64_t bits, int32_t size, bool packed) {
    uint32_t type = size > 4 ? uint32_t(btUlongint) : uint32_t(btUinteger);
    SymbolRecord *sym = symtabNumericLiteral(int64_t(bits), type);
    if (sym == nullptr) return "0";
    sym->var.align = 16;
    VirtualReg *v = irActiveTable.slotNewVregVar(type, nullptr, sym, sym->offset);
    if (v == nullptr) return "0";
    return x86OperandText(v, packed ? uint32_t(btXmmword) : type, 0, zqFalse, zqTrue);
}

// A pattern by the operand's precision.
static string mask(const VirtualReg *v, uint32_t single, uint64_t dbl64, bool packed) {
    return dbl(v) ? literal(dbl64, 8, packed) : literal(single, 4, packed);
}

// ---- transfers between the x87 stack and xmm registers ----

// The x87 top into register r (popped from the x87 stack).
static void x87ToXmm(const VirtualReg *r) {
    ins2("sub", "esp", N(r));
    ins1("fstp", Kesp(r));
    ins2(M(r), d(r), Kesp(r));
    ins2("add", "esp", N(r));
}

// Register r onto the x87 stack through an area already reserved.
static void xmmToX87InArea(const VirtualReg *r) {
    ins2(M(r), Kesp(r), d(r));
    ins1("fld", Kesp(r));
}

static void xmmToX87(const VirtualReg *r) {
    ins2("sub", "esp", N(r));
    xmmToX87InArea(r);
    ins2("add", "esp", N(r));
}

void sseToX87IfXmm(const VirtualReg *v) {
    if (isReg(v) && v->sse != 0) xmmToX87(v);
}

// The value of a float source onto the x87 stack, inside a reserved area.
static void sourceToX87InArea(const VirtualReg *s) {
    if (onX87(s)) return;
    if (isReg(s))
        xmmToX87InArea(s);
    else
        ins1("fld", D(s));
}

// The same with an area of its own.
static void sourceToX87(const VirtualReg *s) {
    if (onX87(s)) return;
    if (isReg(s))
        xmmToX87(s);
    else
        ins1("fld", D(s));
}

// At most one operand is on the x87 stack: it moves into its xmm register.
static void x87Operands(const VirtualReg *a, const VirtualReg *b) {
    if (onX87(a))
        x87ToXmm(a);
    else if (onX87(b))
        x87ToXmm(b);
}

// An integer register that the handler may use, saved with a push when busy.
struct Temp {
    int32_t reg;
    bool saved;
};

static Temp tempBegin(const VirtualReg *avoid, bool byteForm) {
    int32_t r = x86PickTempReg(avoid, byteForm ? zqTrue : zqFalse);
    bool saved = !x86RegIsFree(0, r);
    if (saved) x86PutPush(r32(r));
    return {r, saved};
}

static void tempEnd(const Temp &t) {
    if (t.saved) x86PutPop(r32(t.reg));
}

// ---- loads, stores, moves, pushes and pops ----

// An unaligned load of a vector into register text r. Three singles are
// read as the third (into lanes 0 and 2) and then the pair below it, so no
// byte after the vector is read.
static void loadWide(const string &r, const VirtualReg *s) {
    if (dbl(s)) {
        ins2("movupd", r, d(s));
    } else if (width(s) == 2) {
        ins2("movlps", r, d(s));
    } else if (width(s) == 3) {
        ins2("movss", r, Dat(s, typeNone, 8));
        ins2("movlhps", r, r);
        ins2("movlps", r, d(s));
    } else {
        ins2("movups", r, d(s));
    }
}

static void sseLoadFF(VirtualReg *dst, VirtualReg *s) {
    if (onX87(dst)) {
        sourceToX87(s);
        return;
    }
    if (onX87(s)) {
        x87ToXmm(dst);
        return;
    }
    if (sz(dst) == sz(s)) {
        if (isReg(s)) {
            // Between registers: a move with a register form, all lanes.
            if (s->reg != dst->reg) ins2("movaps", d(dst), d(s));
        } else if (width(s) != 0) {
            loadWide(d(dst), s);
        } else {
            ins2(M(s), d(dst), d(s));
        }
        return;
    }
    if (!dbl(s)) {
        ins2(width(s) != 0 ? "cvtps2pd" : "cvtss2sd", d(dst), d(s));
    } else if (width(s) != 0 && !isReg(s)) {
        // The packed form reads 16 aligned bytes: the vector comes through xmm7.
        ins2("movupd", "xmm7", d(s));
        ins2("cvtpd2ps", d(dst), "xmm7");
    } else {
        ins2(width(s) != 0 ? "cvtpd2ps" : "cvtsd2ss", d(dst), d(s));
    }
}

// A vector register into memory, element by element of the lanes it uses.
static void sseStoreWide(VirtualReg *dst, const string &s, int32_t w) {
    switch (w) {
    case 2: ins2(dbl(dst) ? "movupd" : "movlps", d(dst), s); break;
    case 3:
        if (s == "xmm7") {
            // Converted into xmm7 already: the low pair goes before xmm7 changes.
            ins2("movlps", d(dst), s);
            ins2("movhlps", "xmm7", s);
        } else {
            ins2("movhlps", "xmm7", s);
            ins2("movlps", d(dst), s);
        }
        ins2("movss", Dat(dst, typeNone, 8), "xmm7");
        break;
    case 4: ins2("movups", d(dst), s); break;
    default: break;
    }
}

static void sseStoreFF(VirtualReg *dst, VirtualReg *s) {
    if (onX87(s)) {
        ins1("fstp", D(dst));
        return;
    }
    bool same = dbl(dst) == dbl(s);
    int32_t w = width(s);
    if (isReg(s)) {
        if (w != 0) {
            if (same) {
                sseStoreWide(dst, d(s), w);
            } else {
                ins2(dbl(s) ? "cvtpd2ps" : "cvtps2pd", "xmm7", d(s));
                sseStoreWide(dst, "xmm7", w);
            }
        } else if (same) {
            ins2(M(s), d(dst), d(s));
        } else {
            ins2(dbl(s) ? "cvtsd2ss" : "cvtss2sd", "xmm7", d(s));
            ins2(M(dst), d(dst), "xmm7");
        }
        return;
    }
    // Memory to memory, through xmm7.
    if (same && w == 0) {
        ins2(M(s), "xmm7", d(s));
        ins2(M(dst), d(dst), "xmm7");
        return;
    }
    if (same) {
        if (dbl(s)) {
            ins2("movupd", "xmm7", d(s));
            ins2("movupd", d(dst), "xmm7");
        } else if (w == 2) {
            ins2("movlps", "xmm7", d(s));
            ins2("movlps", d(dst), "xmm7");
        } else if (w == 3) {
            // Twelve bytes, read and written as a pair and a third.
            ins2("movlps", "xmm7", d(s));
            ins2("movlps", d(dst), "xmm7");
            ins2("movss", "xmm7", Dat(s, typeNone, 8));
            ins2("movss", Dat(dst, typeNone, 8), "xmm7");
        } else {
            ins2("movups", "xmm7", d(s));
            ins2("movups", d(dst), "xmm7");
        }
        return;
    }
    if (dbl(s)) {
        if (w != 0) {
            ins2("movupd", "xmm7", d(s));
            ins("cvtpd2ps xmm7, xmm7");
            ins2("movlps", d(dst), "xmm7");
        } else {
            ins2("cvtsd2ss", "xmm7", d(s));
            ins2("movss", d(dst), "xmm7");
        }
        return;
    }
    if (w != 0) {
        ins2("cvtps2pd", "xmm7", d(s));
        ins2("movupd", d(dst), "xmm7");
    } else {
        ins2("cvtss2sd", "xmm7", d(s));
        ins2("movlpd", d(dst), "xmm7");
    }
}

static void sseMovF(VirtualReg *dst, VirtualReg *s) {
    if (onX87(s)) {
        // The value leaves the x87 stack into the source's own register first.
        x87ToXmm(s);
    }
    if (dbl(s) && !dbl(dst))
        ins2(width(s) != 0 ? "cvtpd2ps" : "cvtsd2ss", d(dst), d(s));
    else if (dbl(dst) && !dbl(s))
        ins2(width(s) != 0 ? "cvtps2pd" : "cvtss2sd", d(dst), d(s));
    else if (!isReg(s) || !isReg(dst) || s->reg != dst->reg)
        ins2("movaps", d(dst), d(s));
}

static void ssePushF(VirtualReg *a, int64_t) {
    if (isReg(a)) {
        ins2("sub", "esp", N(a));
        if (a->sse != 0)
            ins2(M(a), "[esp]", d(a));
        else
            ins1("fstp", Kesp(a));
        return;
    }
    if (!dbl(a)) {
        x86PutPush(D(a));
        return;
    }
    x86PutPush(Dat(a, btUinteger, 4));
    x86PutPush(Dat(a, btUinteger, 0));
}

static void ssePopF(VirtualReg *a, int64_t) {
    if (isReg(a)) {
        ins2(M(a), d(a), Kesp(a));
        ins2("add", "esp", N(a));
        return;
    }
    if (!dbl(a)) {
        x86PutPop(D(a));
        return;
    }
    x86PutPop(Dat(a, btUinteger, 0));
    x86PutPop(Dat(a, btUinteger, 4));
}

// ---- conversions between integers and floats ----

static void sseLoadFB(VirtualReg *dst, VirtualReg *s) {
    if (sse.savedLoadFB != nullptr) sse.savedLoadFB(dst, s);
    if (!onX87(dst)) x87ToXmm(dst);
}

// Corrects an unsigned 64-bit value that fild read as signed: 2^64 is
// added when its top bit was set (the lines of the x87 mode).
static void sseUnsigned64Fixup(VirtualReg *s) { x86Unsigned64Fixup(s); }

// The 64-bit integer source onto the x87 stack.
static void fildLong(VirtualReg *s) {
    string lo, hi;
    if (!isReg(s) && !isImm(s)) {
        ins1("fild", Dat(s, btLongint, 0));
    } else {
        x86OperandHalves(s, lo, hi);
        x86PutPush(hi);
        x86PutPush(lo);
        ins("fild qword ptr [esp]");
        ins("add esp, 8");
    }
    if (!sgn(s)) sseUnsigned64Fixup(s);
}

static void sseLoadFL(VirtualReg *dst, VirtualReg *s) {
    fildLong(s);
    if (!onX87(dst)) x87ToXmm(dst);
}

static void sseStoreFL(VirtualReg *dst, VirtualReg *s) {
    fildLong(s);
    ins1("fstp", D(dst));
}

// The x87 top into a 64-bit destination: signed values through one fistp;
// unsigned ones through the x87 body that handles values at and above 2^63.
static void storeLongFromX87(VirtualReg *dst) {
    if (!sgn(dst)) {
        x86LoadLFBody(dst);
        return;
    }
    string lo, hi;
    if (!isReg(dst)) {
        ins1("fistp", Dat(dst, btLongint, 0));
        return;
    }
    x86OperandHalves(dst, lo, hi);
    ins("sub esp, 8");
    ins("fistp qword ptr [esp]");
    x86PutPop(lo);
    x86PutPop(hi);
}

static void sseLoadLF(VirtualReg *dst, VirtualReg *s) {
    if (!onX87(s)) {
        if (isReg(s)) {
            ins("sub esp, 8");
            xmmToX87InArea(s);
            ins("add esp, 8");
        } else {
            ins1("fld", D(s));
        }
    }
    storeLongFromX87(dst);
}

static void sseStoreLF(VirtualReg *dst, VirtualReg *s) {
    sourceToX87(s);
    storeLongFromX87(dst);
}

static bool unsigned4(const VirtualReg *v) { return !sgn(v) && sz(v) == 4; }

// An unsigned 4-byte destination is converted through 64 bits, so values
// from 2^31 to 2^32 - 1 survive; the low half goes to dst.
static void unsigned4ThroughQword(VirtualReg *dst, VirtualReg *s) {
    ins("sub esp, 8");
    sourceToX87InArea(s);
    ins("fistp qword ptr [esp]");
    x86PutPop(D(dst));
    ins("add esp, 4");
}

static void sseLoadIF(VirtualReg *dst, VirtualReg *s) {
    if (unsigned4(dst)) {
        unsigned4ThroughQword(dst, s);
        return;
    }
    string t = r32(dst->reg);
    if (onX87(s)) {
        ins("sub esp, 4");
        // A word store would turn a ushort above 32767 into the x87's
        // "integer indefinite"; only a short is stored at its own width.
        ins(sz(dst) == 2 && sgn(dst) ? "fistp word ptr [esp]" : "fistp dword ptr [esp]");
        x86PutPop(t);
        return;
    }
    if (sz(dst) == 2 && sgn(dst)) {
        string src = d(s);
        if (!isReg(s)) {
            ins2(M(s), "xmm7", D(s));
            src = "xmm7";
        }
        ins2(dbl(s) ? "cvtpd2dq" : "cvtps2dq", "xmm7", src);
        ins("packssdw xmm7, xmm7");
        ins2("movd", t, "xmm7");
        return;
    }
    ins2(sx("cvts", s) + "2si", t, d(s));
}

static void sseStoreIF(VirtualReg *dst, VirtualReg *s) {
    if (unsigned4(dst)) {
        unsigned4ThroughQword(dst, s);
        return;
    }
    if (sz(dst) == 2 && sgn(dst)) {
        ins("sub esp, 8");
        sourceToX87InArea(s);
        ins1("fistp", D(dst));
        ins("add esp, 8");
        return;
    }
    bool direct = isReg(dst) && sz(dst) == 4;
    // A byte destination needs a register with a byte form.
    Temp tmp{direct ? dst->reg : -1, false};
    if (!direct) tmp = tempBegin(dst, sz(dst) == 1);
    string t = r32(tmp.reg);
    if (onX87(s)) {
        ins("sub esp, 4");
        ins("fistp dword ptr [esp]");
        x86PutMov(t, "dword ptr [esp]");
        ins("add esp, 4");
    } else {
        ins2(sx("cvts", s) + "2si", t, D(s));
    }
    if (!direct) {
        string part = sz(dst) == 1 ? r8(tmp.reg) : sz(dst) == 2 ? r16(tmp.reg) : t;
        x86PutMov(D(dst), part);
        tempEnd(tmp);
    }
}

// An integer immediate as the value its type gives it.
static string immText(const VirtualReg *s) {
    int64_t v = s->imm;
    if (!sgn(s)) {
        if (sz(s) == 1) v &= 0xFF;
        else if (sz(s) == 2) v &= 0xFFFF;
        else v &= 0xFFFFFFFF;
    } else if (sz(s) == 1) {
        v = int8_t(v);
    } else if (sz(s) == 2) {
        v = int16_t(v);
    } else {
        v = int32_t(v);
    }
    return std::to_string(v);
}

// The text of the signed 32-bit integer that a source of the integer class
// converts through: itself when it is a signed dword, else a temporary
// register (from `avoid`'s view) into which it is widened.
static string intSource(VirtualReg *s, const VirtualReg *avoid, Temp &tmp) {
    tmp = {-1, false};
    if (!isImm(s) && sz(s) == 4 && sgn(s)) return D(s);
    tmp = tempBegin(avoid, false);
    string t = r32(tmp.reg);
    if (isImm(s))
        x86PutMov(t, immText(s));
    else if (sz(s) == 4)
        x86PutMov(t, D(s));
    else
        ins2(sgn(s) ? "movsx" : "movzx", t, D(s));
    return t;
}

static void sseLoadFI(VirtualReg *dst, VirtualReg *s) {
    if (unsigned4(s)) {
        // Low half + high half * 65536: exact for every 32-bit value.
        Temp tmp = tempBegin(s, false);
        string t = r32(tmp.reg), src = isImm(s) ? immText(s) : D(s);
        string l = mask(dst, 0x47800000u, 0x40F0000000000000ull, false);
        x86PutMov(t, src);
        ins2("and", t, "0xFFFF");
        ins2(sx("cvtsi2s", dst), d(dst), t);
        x86PutMov(t, src);
        ins2("shr", t, "16");
        ins2(sx("cvtsi2s", dst), "xmm7", t);
        ins2(sx("muls", dst), "xmm7", l);
        ins2(sx("adds", dst), d(dst), "xmm7");
        tempEnd(tmp);
    } else {
        Temp tmp;
        string t = intSource(s, s, tmp);
        ins2(sx("cvtsi2s", dst), d(dst), t);
        if (tmp.reg >= 0) tempEnd(tmp);
    }
    if (onX87(dst)) {
        ins2("sub", "esp", N(dst));
        ins2(M(dst), "[esp]", d(dst));
        ins1("fld", Kesp(dst));
        ins2("add", "esp", N(dst));
    }
}

static void sseStoreFI(VirtualReg *dst, VirtualReg *s) {
    if (unsigned4(s)) {
        ins("push 0");
        x86PutPush(isImm(s) ? immText(s) : isReg(s) ? r32(s->reg) : D(s));
        ins("fild qword ptr [esp]");
        ins("add esp, 8");
        ins1("fstp", D(dst));
        return;
    }
    Temp tmp;
    string t = intSource(s, dst, tmp);
    ins2(sx("cvtsi2s", dst), "xmm7", t);
    ins2(M(dst), D(dst), "xmm7");
    if (tmp.reg >= 0) tempEnd(tmp);
}

// ---- arithmetic ----

// B converted to A's precision into xmm7; false when they agree.
static bool sseConvertPrecision(const VirtualReg *a, const VirtualReg *b, const string &bText) {
    if (dbl(a) && !dbl(b)) {
        ins2(width(b) != 0 ? "cvtps2pd" : "cvtss2sd", "xmm7", bText);
        return true;
    }
    if (!dbl(a) && dbl(b)) {
        ins2(width(b) != 0 ? "cvtpd2ps" : "cvtsd2ss", "xmm7", bText);
        return true;
    }
    return false;
}

struct ArithRow {
    const char *scalar, *packed, *nonFloat;
};

static const ArithRow arithRows[4] = {
    {"adds", "addp", " implement 'add integer to float'"},
    {"subs", "subp", " implement 'subtract integer from float'"},
    {"muls", "mulp", " implement 'multiply float by integer'"},
    {"divs", "divp", " implement 'divide float by integer'"},
};

// D := D op S, scalar or packed; a source of the other precision is
// converted into xmm7 first.
static void arith(const ArithRow &row, VirtualReg *dst, VirtualReg *s) {
    x87Operands(dst, s);
    string mnemonic = row.scalar, src = D(s);
    bool wide = width(s) != 0;
    if (wide) {
        mnemonic = row.packed;
        if (!isReg(s)) {
            loadWide("xmm7", s);
            src = "xmm7";
        }
    }
    // A vector from memory is converted where it was loaded.
    if (sseConvertPrecision(dst, s, wide && !isReg(s) ? "xmm7" : D(s))) src = "xmm7";
    if (!isFloat(s)) {
        ins(row.nonFloat);
        return;
    }
    ins2(mnemonic + X(dst), D(dst), src);
}

static void sseAddF(VirtualReg *a, VirtualReg *b) { arith(arithRows[0], a, b); }
static void sseSubF(VirtualReg *a, VirtualReg *b) { arith(arithRows[1], a, b); }
static void sseMulF(VirtualReg *a, VirtualReg *b) { arith(arithRows[2], a, b); }
static void sseDivF(VirtualReg *a, VirtualReg *b) { arith(arithRows[3], a, b); }

// ---- compares ----

// comiss and comisd report the relation in the carry and zero flags, so
// the conditions are the unsigned ones; a NaN sets ZF, PF and CF.
static void sseCompareFloat(VirtualReg *r, SymbolRecord *label, const char *cc, VirtualReg *a,
                         VirtualReg *b) {
    // A result is made around a label of its own, as in the x87 mode.
    string l = label != nullptr && r == nullptr ? x86SymName(label) : string(symtabNewLabelName());
    x87Operands(a, b);
    string left = D(a);
    if (!isReg(a) && dbl(a) == dbl(b)) {
        ins2(M(a), "xmm7", D(a));
        left = "xmm7";
    }
    if (dbl(a) && dbl(b)) {
        ins2("comisd", left, D(b));
    } else if (dbl(a)) {
        ins2("cvtss2sd", "xmm7", D(b));
        ins2("comisd", left, "xmm7");
    } else if (dbl(b)) {
        ins2("cvtss2sd", "xmm7", left);
        ins2("comisd", "xmm7", D(b));
    } else {
        ins2("comiss", left, D(b));
    }
    if (r == nullptr) {
        x86FloatCondJump(cc, l);
        return;
    }
    x86FloatCondValue(r, cc);
}

template <int Rel> static void sseCmpF(VirtualReg *r, SymbolRecord *l, VirtualReg *a, VirtualReg *b) {
    // Relations in slot order: gt, lt, eq, ne, ge, le.
    static const char *const codes[6] = {"a", "b", "e", "ne", "ae", "be"};
    sseCompareFloat(r, l, codes[Rel], a, b);
}

// ---- negation, absolute value and sign ----

static void sseNegF(VirtualReg *r, VirtualReg *) {
    x87Operands(r, nullptr);
    ins2(sx("xorp", r), d(r), mask(r, 0x80000000u, 0x8000000000000000ull, true));
}

static void sseAbsF(VirtualReg *r, VirtualReg *) {
    x87Operands(r, nullptr);
    ins2(sx("andp", r), d(r), mask(r, 0x7FFFFFFFu, 0x7FFFFFFFFFFFFFFFull, true));
}

// xmm7 becomes all ones when r is not zero; r keeps its sign bit with every
// other bit set; the two ands leave r's sign on the bits of 1.0.
static void sseSgnF(VirtualReg *r, VirtualReg *) {
    x87Operands(r, nullptr);
    string p = sx("", r);
    ins(sx("xorp", r) + " xmm7, xmm7");
    ins2(sx("cmpneqs", r), "xmm7", d(r));
    ins2("orp" + p, d(r), mask(r, 0x7FFFFFFFu, 0x7FFFFFFFFFFFFFFFull, true));
    ins2("andp" + p, "xmm7", mask(r, 0xBF800000u, 0xBFF0000000000000ull, true));
    ins2("andp" + p, d(r), "xmm7");
}

// ---- math through the x87 unit ----

static void sseSinCosApprox(VirtualReg *r, bool cosine);

// A one-operand function computed on the x87 stack: the argument goes
// there, the lines of the x87 core run, the result comes back.
static void viaX87(VirtualReg *r, std::initializer_list<const char *> core) {
    if (!onX87(r)) {
        ins2("sub", "esp", N(r));
        xmmToX87InArea(r);
    }
    for (const char *line : core) ins(line);
    if (onX87(r)) ins2("sub", "esp", N(r));
    ins1("fstp", Kesp(r));
    ins2(M(r), d(r), Kesp(r));
    ins2("add", "esp", N(r));
}

static bool fastSingle(const VirtualReg *r) { return !dbl(r) && coreOptionGet(optFpMode) == 1; }

static void sseSin(VirtualReg *r, VirtualReg *) {
    if (fastSingle(r)) sseSinCosApprox(r, false); else viaX87(r, {"fsin"});
}
static void sseCos(VirtualReg *r, VirtualReg *) {
    if (fastSingle(r)) sseSinCosApprox(r, true); else viaX87(r, {"fcos"});
}
static void sseTan(VirtualReg *r, VirtualReg *) { viaX87(r, {"fptan", "fstp st(0)"}); }
static void sseAtan(VirtualReg *r, VirtualReg *) { viaX87(r, {"fld1", "fpatan"}); }
static void sseAsin(VirtualReg *r, VirtualReg *) {
    viaX87(r, {"fld st(0)", "fmul st(0), st(0)", "fld1", "fsubrp", "fsqrt", "fpatan"});
}
static void sseAcos(VirtualReg *r, VirtualReg *) {
    viaX87(r, {"fld st(0)", "fmul st(0), st(0)", "fld1", "fsubrp", "fsqrt", "fxch", "fpatan"});
}
static void sseLog(VirtualReg *r, VirtualReg *) { viaX87(r, {"fldln2", "fxch", "fyl2x"}); }
static void sseExp(VirtualReg *r, VirtualReg *) {
    viaX87(r, {"fldl2e", "fmulp st(1), st", "fld st", "frndint", "fsub st(1), st", "fxch", "f2xm1",
               "push 0x3f800000", "fadd dword ptr [esp]", "add esp, 4", "fscale", "fstp st(1)"});
}

static void sseSqrt(VirtualReg *r, VirtualReg *) {
    x87Operands(r, nullptr);
    ins2(sx("sqrts", r), d(r), d(r));
}

// The single forms approximate; a double is computed exactly, as the
// single forms have no double twin.
static void reciprocal(VirtualReg *r, bool root) {
    x87Operands(r, nullptr);
    if (!dbl(r)) {
        ins2(root ? "rsqrtss" : "rcpss", d(r), d(r));
        return;
    }
    if (root) ins2("sqrtsd", d(r), d(r));
    ins2("movlpd", "xmm7", literal(0x3FF0000000000000ull, 8, false));
    ins2("divsd", "xmm7", d(r));
    ins2("movapd", d(r), "xmm7");
}

static void sseRsqrt(VirtualReg *r, VirtualReg *) { reciprocal(r, true); }
static void sseRcp(VirtualReg *r, VirtualReg *) { reciprocal(r, false); }

// Both operands onto the x87 stack (D first, so D is st(1)); true when an
// 8-byte area was reserved.
static bool twoToX87(VirtualReg *dst, VirtualReg *s) {
    x87Operands(dst, s);
    bool reserved = false;
    if (isReg(dst)) {
        ins("sub esp, 8");
        reserved = true;
        xmmToX87InArea(dst);
    } else {
        ins1("fld", D(dst));
    }
    if (isReg(s)) {
        if (!reserved) ins("sub esp, 8");
        reserved = true;
        xmmToX87InArea(s);
    } else {
        ins1("fld", D(s));
    }
    return reserved;
}

static void twoFromX87(VirtualReg *dst, bool reserved) {
    if (!reserved) ins("sub esp, 8");
    ins1("fstp", Kesp(dst));
    ins2(M(dst), d(dst), Kesp(dst));
    ins("add esp, 8");
}

static void sseAtan2(VirtualReg *dst, VirtualReg *s) {
    bool reserved = twoToX87(dst, s);
    ins("fpatan");
    twoFromX87(dst, reserved);
}

// The base is taken by its absolute value: exponent * log2|base| split into
// an integer and a fraction, 2 to the fraction from f2xm1, scaled.
static void ssePow(VirtualReg *dst, VirtualReg *s) {
    bool reserved = twoToX87(dst, s);
    for (const char *line : {"fxch", "fabs", "fyl2x", "fld st(0)", "frndint", "fsub st(1), st(0)",
                             "fxch", "f2xm1", "fld1", "faddp", "fscale", "fstp st(1)"})
        ins(line);
    twoFromX87(dst, reserved);
}

// ---- fast single sine and cosine ----

// The mnemonics of the integer and mask steps are written padded to a column.
static void col(const char *mnemonic, const string &a, const string &b) {
    string m = mnemonic;
    m.resize(10, ' ');
    ins(m + a + ", " + b);
}

static void col1(const char *mnemonic, const string &a) {
    string m = mnemonic;
    m.resize(10, ' ');
    ins(m + a);
}

// The argument is reduced to quarter periods (times 2/pi); q, the whole
// quarters, picks the quadrant: its bit 1 gives the sign, its bit 0 whether
// the position f within the quarter runs up (t = f) or down (t = 1 - f);
// then +-t * (C0 + C1 t^2 + C2 t^4 + C3 t^6), the odd Taylor polynomial of
// sin(t pi/2) in single precision. The cosine is the sine of |a| + pi/2.
static void sseSinCosApprox(VirtualReg *r, bool cosine) {
    string rr = d(r);
    int32_t a, b;
    bool saveA = false, saveB = false, saveV = false;
    if (x86RegIsFree(0, xrEcx)) {
        a = xrEcx;
        if (x86RegIsFree(0, xrEdx)) {
            b = xrEdx;
        } else {
            b = xrEax;
            saveB = !x86RegIsFree(0, xrEax);
        }
    } else if (x86RegIsFree(0, xrEdx)) {
        a = xrEdx;
        b = xrEax;
        saveB = !x86RegIsFree(0, xrEax);
    } else {
        a = xrEcx;
        saveA = true;
        b = xrEax;
        saveB = !x86RegIsFree(0, xrEax);
    }
    int32_t v = x86PickFreeReg(1);
    if (v < 0 || v == r->reg) {
        v = r->reg == 0 ? 1 : 0;
        saveV = true;
    }
    string A = r32(a), B = r32(b), V = xmm(v);
    int32_t f = 4 + (onX87(r) ? 4 : 0) + (saveA ? 4 : 0) + (saveB ? 4 : 0) + (saveV ? 4 : 0);
    string abs = literal(0x7FFFFFFFu, 4, true), halfPi = literal(0x3FC90FDBu, 4, false),
           twoByPi = literal(0x3F22F983u, 4, false), one = literal(0x3F800000u, 4, false),
           c1 = literal(0xBF255DE7u, 4, false), c2 = literal(0x3DA335E3u, 4, false),
           c3 = literal(0xBB996966u, 4, false);
    ins2("sub", "esp", std::to_string(f));
    if (onX87(r)) {
        ins("fstp dword ptr [esp]");
        ins2("movss", rr, "dword ptr [esp]");
    }
    int32_t k = 4, kA = 0, kB = 0, kV = 0;
    if (saveA) {
        kA = k;
        ins("mov [esp+" + std::to_string(k) + "], " + A);
        k += 4;
    }
    if (saveB) {
        kB = k;
        ins("mov [esp+" + std::to_string(k) + "], " + B);
        k += 4;
    }
    if (saveV) {
        kV = k;
        ins2("movss", "[esp+" + std::to_string(k) + "]", V);
    }
    if (!cosine) {
        ins2("movss", "[esp]", rr);
        ins2("mulss", rr, twoByPi);
        ins("and       dword ptr [esp], 0x80000000");
        ins2("andps", rr, abs);
    } else {
        ins2("andps", rr, abs);
        ins2("addss", rr, halfPi);
        ins2("mulss", rr, twoByPi);
    }
    ins2("cvttss2si", A, rr);
    ins2("movss", "xmm7", one);
    col("mov", B, A);
    col("cvtsi2ss", V, A);
    col("shl", B, "30");
    col1("not", A);
    col("and", B, "0x80000000");
    col("and", A, "0x1");
    ins2("subss", rr, V);
    col1("dec", A);
    ins2("minss", rr, "xmm7");
    col("movd", V, A);
    ins2("subss", "xmm7", rr);
    ins2("andps", "xmm7", V);
    col("andnps", V, rr);
    col("orps", "xmm7", V);
    if (!cosine) col("xor", B, "[esp]");
    col("movd", A, "xmm7");
    ins2("mulss", "xmm7", "xmm7");
    col("or", B, A);
    ins2("movss", V, "xmm7");
    ins2("mulss", "xmm7", c3);
    ins2("addss", "xmm7", c2);
    ins2("mulss", "xmm7", V);
    col("movd", rr, B);
    ins2("addss", "xmm7", c1);
    ins2("mulss", "xmm7", V);
    ins2("addss", "xmm7", halfPi);
    ins2("mulss", rr, "xmm7");
    if (saveA) ins("mov " + A + ", [esp+" + std::to_string(kA) + "]");
    if (saveB) ins("mov " + B + ", [esp+" + std::to_string(kB) + "]");
    if (saveV) ins2("movss", V, "[esp+" + std::to_string(kV) + "]");
    ins2("add", "esp", std::to_string(f));
}

// ---- FLOOR, FIX and FRAC ----

// The x87 rounds v to the nearest integer n (exact for the integer part);
// a compare mask then moves n by one where it went the wrong way.

// v onto the x87 stack and, from the x87 stack, into `into` (FLOOR: xmm7,
// FIX and FRAC: the register itself).
static void roundingLoad(VirtualReg *r, bool intoScratch) {
    if (!onX87(r)) {
        xmmToX87InArea(r);
        if (intoScratch) ins2(sx("movap", r), "xmm7", d(r));
        return;
    }
    ins1("fst", Kesp(r));
    if (intoScratch)
        ins2(M(r), "xmm7", Kesp(r));
    else
        ins2(M(r), d(r), Kesp(r));
}

static void sseFloorRounded(VirtualReg *r) {
    string rr = d(r), p = X(r);
    ins("sub esp, 8");
    roundingLoad(r, true);
    ins("fistp qword ptr [esp]");
    ins("fild qword ptr [esp]");
    ins1("fstp", Kesp(r));
    ins2("xorp" + p, rr, rr);
    ins2("subs" + p, "xmm7", "[esp]");
    ins2("cmpnles" + p, rr, "xmm7");
    ins2("andp" + p, rr, mask(r, 0xBF800000u, 0xBFF0000000000000ull, true));
    ins2("adds" + p, rr, "[esp]");
    ins("add esp, 8");
}

static void fixOrFrac(VirtualReg *r, bool frac) {
    string rr = d(r), p = X(r), area = std::to_string(sz(r) + 8);
    ins2("sub", "esp", area);
    roundingLoad(r, false);
    ins("xorp" + p + " xmm7, xmm7");
    if (frac) {
        // A copy of v in the register's upper half.
        if (dbl(r))
            x86PutInsn("shufpd " + rr + ", " + rr + ", 0");
        else
            ins2("movlhps", rr, rr);
    }
    ins(dbl(r) ? "movlpd [esp+8], xmm7" : "movss [esp+8], xmm7");
    ins("fistp qword ptr [esp]");
    ins2("cmpnles" + p, "xmm7", rr);
    ins("fild qword ptr [esp]");
    ins2("andp" + p, "xmm7", mask(r, 0x80000000u, 0x8000000000000000ull, true));
    ins1("fstp", Kesp(r));
    ins2("subs" + p, rr, "[esp]");
    ins2("xorp" + p, rr, "xmm7");
    ins2("xorp" + p, "xmm7", mask(r, 0xBF800000u, 0xBFF0000000000000ull, true));
    ins2("cmplts" + p, rr, "[esp+8]");
    if (!frac) {
        ins2("andp" + p, rr, "xmm7");
        ins2("adds" + p, rr, "[esp]");
    } else {
        ins2("andp" + p, "xmm7", rr);
        if (dbl(r))
            x86PutInsn("shufpd " + rr + ", " + rr + ", 1");
        else
            ins2("movhlps", rr, rr);
        ins2("adds" + p, "xmm7", "[esp]");
        ins2("subs" + p, rr, "xmm7");
    }
    ins2("add", "esp", area);
}

// From 2^52 (double) or 2^23 (single) on every value is whole already, and
// NaN and the infinities have no integer to round to; the x87's 64-bit
// integer cannot hold all of them, so they skip the rounding: FLOOR and FIX
// leave them as they are, FRAC gives v - v.
// FLOOR and FIX give a result of the sign of v, a zero too (FIX(-0.5) is -0,
// as the x87 rounds it): v waits on the stack, and its sign bit is put on
// the result, which has it already unless it is 0. FRAC of -0 is +0, as
// v - FIX(v) is on the x87: adding +0 makes it so and changes nothing else.
static void wholeOrRounded(VirtualReg *r, void (*round)(VirtualReg *), bool frac) {
    x87Operands(r, nullptr);
    VirtualReg v = *r;
    v.sse = 1;
    string rr = d(r), p = X(r), big = symtabNewLabelName(), done = symtabNewLabelName();
    if (!frac) {
        ins2("sub", "esp", N(r));
        ins2(M(r), Kesp(r), rr);
    }
    ins2("movap" + p, "xmm7", rr);
    ins2("andp" + p, "xmm7", mask(r, 0x7FFFFFFFu, 0x7FFFFFFFFFFFFFFFull, true));
    ins2("comis" + p, "xmm7", mask(r, 0x4B000000u, 0x4330000000000000ull, false));
    ins1("jae", big);
    ins1("jp", big);
    round(&v);
    ins1("jmp", done);
    x86PutLabel(big);
    if (frac) ins2("subs" + p, rr, rr);
    x86PutLabel(done);
    if (frac) {
        ins2("xorp" + p, "xmm7", "xmm7");
        ins2("adds" + p, rr, "xmm7");
    }
    if (!frac) {
        // The lanes above the value stay clear: the result's are left alone.
        ins2("xorp" + p, "xmm7", "xmm7");
        ins2(M(r), "xmm7", Kesp(r));
        ins2("andp" + p, "xmm7", mask(r, 0x80000000u, 0x8000000000000000ull, true));
        ins2("orp" + p, rr, "xmm7");
        ins2("add", "esp", N(r));
    }
}

static void floorBody(VirtualReg *r) { sseFloorRounded(r); }
static void fixBody(VirtualReg *r) { fixOrFrac(r, false); }
static void fracBody(VirtualReg *r) { fixOrFrac(r, true); }

static void sseFloor(VirtualReg *r, VirtualReg *) { wholeOrRounded(r, floorBody, false); }
static void sseFix(VirtualReg *r, VirtualReg *) { wholeOrRounded(r, fixBody, false); }
static void sseFrac(VirtualReg *r, VirtualReg *) { wholeOrRounded(r, fracBody, true); }

// ---- vector replicate and horizontal add ----

// Element 0 into every element.
static void sseSwzRep(VirtualReg *r, VirtualReg *) {
    x87Operands(r, nullptr);
    string rr = d(r);
    if (dbl(r))
        ins2("unpcklpd", rr, rr);
    else if (width(r) == 2)
        ins2("unpcklps", rr, rr);
    else
        x86PutInsn("shufps " + rr + ", " + rr + ", 0x0");
}

// The sum of the elements into element 0.
static void sseHadd(VirtualReg *r, VirtualReg *) {
    x87Operands(r, nullptr);
    string rr = d(r);
    auto pshufd = [&] { x86PutInsn("pshufd xmm7, " + rr + ", 0x01"); };
    if (dbl(r)) {
        ins2("movhlps", "xmm7", rr);
        ins2("addsd", rr, "xmm7");
        return;
    }
    switch (width(r)) {
    case 2:
        pshufd();
        ins2("addss", rr, "xmm7");
        break;
    case 3:
        pshufd();
        ins2("addss", rr, "xmm7");
        ins2("movhlps", "xmm7", rr);
        ins2("addss", rr, "xmm7");
        break;
    case 4:
        ins2("movhlps", "xmm7", rr);
        ins2("addps", rr, "xmm7");
        pshufd();
        ins2("addss", rr, "xmm7");
        break;
    default: break;
    }
}

// ---- installation ----

zqbool sseInstallHandlers(X86OpHandler *table) {
    using Bin = void (*)(VirtualReg *, VirtualReg *);
    if (table[xopLoadFB].binary != sseLoadFB) sse.savedLoadFB = table[xopLoadFB].binary;
    const struct {
        int32_t slot;
        Bin fn;
    } bins[] = {
        {xopLoadIF, sseLoadIF},   {xopLoadFI, sseLoadFI},   {xopLoadFF, sseLoadFF},
        {xopLoadFL, sseLoadFL},   {xopLoadFB, sseLoadFB},   {xopLoadLF, sseLoadLF},
        {xopStoreIF, sseStoreIF}, {xopStoreFI, sseStoreFI}, {xopStoreFF, sseStoreFF},
        {xopStoreFL, sseStoreFL}, {xopStoreLF, sseStoreLF}, {xopMovF, sseMovF},
        {xopAddF, sseAddF},       {xopSubF, sseSubF},       {xopMulF, sseMulF},
        {xopDivF, sseDivF},       {xopAtan2, sseAtan2},     {xopPow, ssePow},
        {xopNegF, sseNegF},       {xopAbsF, sseAbsF},       {xopSgnF, sseSgnF},
        {xopHadd, sseHadd},       {xopFix, sseFix},         {xopFrac, sseFrac},
        {xopFloor, sseFloor},     {xopSwzRep, sseSwzRep},   {xopSin, sseSin},
        {xopAsin, sseAsin},       {xopCos, sseCos},         {xopAcos, sseAcos},
        {xopTan, sseTan},         {xopAtan, sseAtan},       {xopSqrt, sseSqrt},
        {xopRsqrt, sseRsqrt},     {xopRcp, sseRcp},         {xopLog, sseLog},
        {xopExp, sseExp},
    };
    for (const auto &b : bins) table[b.slot].binary = b.fn;
    table[xopCmpGtF].compare = sseCmpF<0>;
    table[xopCmpLtF].compare = sseCmpF<1>;
    table[xopCmpEqF].compare = sseCmpF<2>;
    table[xopCmpNeF].compare = sseCmpF<3>;
    table[xopCmpGeF].compare = sseCmpF<4>;
    table[xopCmpLeF].compare = sseCmpF<5>;
    table[xopPushF].stack = ssePushF;
    table[xopPopF].stack = ssePopF;
    return zqTrue;
}
