// emit-x86: lines, register names and operand texts, sections, data
// directives and global declarations, the stack frame, and the emission of
// one procedure from its emit-node queue.
#include "emit-x86.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "diag.h"
#include "emit-x86-sse.h"
#include "emit.h"
#include "hlp-str.h"
#include "hlp.h"
#include "host.h"
#include "ir-tac.h"
#include "ir.h"
#include "reg.h"
#include "symb-label.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

// The emitter's module-global state.
struct X86EmitState {
    // Last section and priority written by x86ApiSectionText, which skips the directive when both
    // are unchanged. -1 matches no section, so the first request after init is written. Raw lines
    // that switch sections do not update the pair, so they must switch back themselves.
    int32_t sectionMemo, priorityMemo;
    // Set for the span of x86ApiProcEmit only; null between procedures.
    SymbolRecord *emitting; // procedure being written
    // Set by x86ApiProcBodyBegin and cleared at the end of x86ApiProcEmit; while it is null,
    // x86BodyProc answers with the parser's current procedure.
    SymbolRecord *body;     // procedure whose body is being queued
    // Names the assembler would misread, by name: whether this module
    // defines them and whether they are public.
    std::map<std::string, std::pair<bool, bool>> aliased;
    // The sections the asm lines of the procedure being written switched to.
    IrAsmSections asmSections;
};

static X86EmitState x86;

// First index is the size class of DtypeAsmInfo, second the register number, so 5 is al, ax or
// eax. Edi and esi have no byte form: the byte row holds their 16-bit names, and code that needs a
// real byte register has to keep away from them. Row 3 is rewritten by regClassesInit for the
// chosen float unit.
char x86RegNames[4][8][8] = {
    {"dl", "di", "si", "cl", "bl", "al", "bp", "sp"},
    {"dx", "di", "si", "cx", "bx", "ax", "bp", "sp"},
    {"edx", "edi", "esi", "ecx", "ebx", "eax", "ebp", "esp"},
    {"st(0)", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"},
};

// sizeClass selects the row of x86RegNames; keyword is the memory operand prefix, empty when the
// type itself gives no size.
struct DtypeAsmInfo {
    int32_t sizeClass;
    char keyword[16];
};

// Per base type: register size class and size keyword. ANY has no keyword:
// its operands take their size from the other operand.
static DtypeAsmInfo x86DtypeAsmInfo[typeTableRowCount] = {
    {0, ""},          {0, "byte ptr"},  {0, "byte ptr"},  {0, "byte ptr"},  {0, "byte ptr"},
    {1, "word ptr"},  {1, "word ptr"},  {1, "word ptr"},  {2, "dword ptr"}, {2, "dword ptr"},
    {2, "dword ptr"}, {2, "dword ptr"}, {2, "dword ptr"}, {2, "qword ptr"}, {2, "qword ptr"},
    {3, "dword ptr"}, {3, "qword ptr"}, {0, ""},          {0, "byte ptr"},  {0, "dword ptr"},
    {2, "dword ptr"}, {0, ""},          {2, "dword ptr"}, {0, "byte ptr"},  {2, "dword ptr"},
    {3, "xmmword ptr"},
};
// Stands in for the wide string row when the target's character type is not a valid row of the
// table; otherwise x86ApiInit copies the row of that character type.
static const DtypeAsmInfo wstringDefaultRow = {1, "word ptr"};

SymbolRecord *x86EmittingProc() { return x86.emitting; }
SymbolRecord *x86BodyProc() { return x86.body != nullptr ? x86.body : parser.currentProc; }

// ---- lines ----

void x86PutRaw(const std::string &text) {
    // With no output file open the text is dropped without an error.
    if (core.outFileNumber > 0) hostFilePrint(core.outFileNumber, text);
}

// A line of inline assembly. On ELF one that switches sections, or that
// comes after one that left another section, starts in the state the asm
// lines before it left and ends in the code section again, so the code and
// the line records written between two asm lines stay in the code section
// and a procedure is measured there.
void x86PutAsmText(const std::string &text) {
    IrAsmSectionLines around;
    bool wrap = coreObjFormatElf() && irAsmSectionLines(x86.asmSections, text, around);
    if (wrap) x86PutRaw(irAsmJoinLines(around.enter, "\r\n"));
    x86PutRaw(text + "\r\n");
    if (wrap) x86PutRaw(irAsmJoinLines(around.leave, "\r\n"));
}

void asmqWriteLine(const std::string &text, zqbool withTab) {
    x86PutRaw((withTab ? "\t" : "") + text + "\r\n");
}

void x86PutInsn(const std::string &text) {
    asmqWriteLine(text, coreOptionGet(optDebugInfo) ? zqTrue : zqFalse);
}

void x86PutInsnOp(const char *mnemonic, const std::string &operand) {
    x86PutInsn(std::string(mnemonic) + " " + operand);
}

void x86PutPush(const std::string &x) { x86PutInsn("push " + x); }
void x86PutPop(const std::string &x) { x86PutInsn("pop " + x); }
void x86PutMov(const std::string &a, const std::string &b) { x86PutInsn("mov " + a + ", " + b); }
void x86PutXchg(const std::string &a, const std::string &b) { x86PutInsn("xchg " + a + ", " + b); }

void x86PutLabel(const std::string &name) { x86PutRaw(name + ":\r\n"); }

// A name in its "$sym" form is not declared here: the entry is only marked public, and
// writeAliases later writes .globl for the real name. The entry exists only once x86AsmName has
// seen the name, so that call has to come first, as in x86DataVarBegin.
void x86PutGlobl(const std::string &name) {
    const std::string suffix = "$sym";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        auto found = x86.aliased.find(name.substr(0, name.size() - suffix.size()));
        if (found != x86.aliased.end()) {
            found->second.second = true;
            return;
        }
    }
    x86PutRaw("\r\n.globl " + name + "\r\n");
}

void x86PutBalign(int32_t n) { x86PutRaw(".balign " + std::to_string(n) + "\r\n"); }

// ---- names ----

std::string x86AsmName(const char *name, zqbool defines) {
    if (name == nullptr) return "";
    // Locals and parameters are named by the frame register.
    if (!irAsmNameIsReserved(name) || std::strcmp(name, x86ApiFrameRegName()) == 0) return name;
    // The first use creates the entry with both flags false. The defining flag is only ever
    // switched on, so a reference that comes after or before the definition does not disturb it.
    auto &entry = x86.aliased[name];
    if (defines) entry.first = true;
    return std::string(name) + "$sym";
}

std::string x86SymName(SymbolRecord *sym) {
    if (sym == nullptr) return "";
    return x86AsmName(symtabMangledName(sym), zqFalse);
}

// The aliases bound to the real names, in the syntax that has no bare
// register names.
static void writeAliases() {
    if (x86.aliased.empty()) return;
    x86PutRaw("\r\n.att_syntax\r\n");
    for (const auto &entry : x86.aliased) {
        const std::string &name = entry.first;
        if (entry.second.second) x86PutRaw(".globl " + name + "\r\n");
        if (entry.second.first)
            x86PutRaw(".set " + name + ", " + name + "$sym\r\n");
        else
            x86PutRaw(".set " + name + "$sym, " + name + "\r\n");
    }
    x86PutRaw(".intel_syntax noprefix\r\n");
    x86.aliased.clear();
}

// ---- registers and operands ----

static uint32_t rowType(uint32_t dtype) {
    if (dtype & typeNone) return btAny;
    return typePtrDepth(dtype) > 0 ? uint32_t(btPointer) : uint32_t(typeBase(dtype));
}

static const DtypeAsmInfo &asmInfo(uint32_t dtype) { return x86DtypeAsmInfo[rowType(dtype)]; }

const char *x86SizeKeyword(uint32_t dtype) { return asmInfo(dtype).keyword; }

// Types whose row has no size count as 4 bytes, so the result is positive.
int32_t x86TypeSize(uint32_t dtype) {
    int32_t size = symtabTypeRow(rowType(dtype))->size;
    return size > 0 ? size : 4;
}

zqbool x86TypeSigned(uint32_t dtype) { return symtabTypeRow(rowType(dtype))->isSigned; }

// The type picks the width of the name: register 5 is al for a byte and eax for an integer. A
// number outside 0 to 7 gives null here, whereas x86Reg32 gives an empty string, so callers of
// this one have to test the result.
const char *x86RegName(uint32_t dtype, int32_t reg) {
    if (reg < 0 || reg > 7) return nullptr;
    return x86RegNames[asmInfo(dtype).sizeClass][reg];
}

const char *x86Reg32(int32_t reg) { return reg >= 0 && reg <= 7 ? x86RegNames[2][reg] : ""; }

// The part of an address between the brackets without its displacement: symbol, scaled index, or
// both, as in "name+ecx*4". Empty when the operand has neither, in which case x86OperandText uses
// the displacement as the whole address.
std::string x86AddressText(const VirtualReg *v) {
    const VirtualReg *x = v->index;
    if (v->sym == nullptr && x == nullptr) return "";
    std::string text;
    if (v->sym != nullptr) {
        text = x86SymName(v->sym);
        if (x != nullptr) text += "+";
    }
    if (x != nullptr) {
        // An index of type ANY is read as unsigned integer, because the ANY row would select the
        // byte register names, which cannot stand in an address.
        const char *name = x86RegName(x->dtype == btAny ? uint32_t(btUinteger) : x->dtype, x->reg);
        if (x->kind != vrReg || name == nullptr) name = "";
        int32_t m = v->mult;
        bool repeat = false;
        text += name;
        if (m > 1) {
            // The processor scales an index by 1, 2, 4 or 8 only. Factors 3, 5 and 9 are reached
            // by adding the register once more: 5 with ebx becomes "ebx*4+ebx". That takes up the
            // base position, so such an operand has no room for another base register.
            if (m == 3 || m == 5 || m == 9) {
                m -= 1;
                repeat = true;
            }
            text += "*" + std::to_string(m);
            if (repeat) text += std::string("+") + name;
        }
    }
    return text;
}

// Assembler text of an operand, read as dtype, or as its own type when dtype is typeNone. highHalf
// selects the upper 32 bits of a 64-bit value: the high part of an immediate or register pair, or
// the memory 4 bytes further on. An operand that cannot be written, such as a register pair
// without its high register, gives an empty string.
std::string x86OperandText(const VirtualReg *v, uint32_t dtype, int64_t extraOffset,
                           zqbool highHalf, zqbool withKeyword) {
    if (v == nullptr) return "";
    uint32_t t = (dtype == typeNone) ? v->dtype : dtype;
    switch (v->kind) {
    case vrImm: {
        int64_t value = highHalf && v->high != nullptr ? v->high->imm : v->imm;
        // An immediate without a high part has 0 as its upper half.
        if (highHalf && v->high == nullptr) value = 0;
        // A boolean immediate is written as its stored byte, so the source value -1 becomes 1.
        if (rowType(t) == btBoolean) return value != 0 ? "1" : "0";
        return std::to_string(value);
    }
    case vrVar:
    case vrIdx:
    case vrPtr: {
        std::string text;
        const char *keyword = asmInfo(t).keyword;
        if (withKeyword && keyword[0] != 0) text = std::string(keyword) + " [";
        else text = "[";
        std::string base = v->kind == vrVar ? x86SymName(v->sym) : x86AddressText(v);
        text += base;
        // All displacements are summed before printing. With offset -8 the high half is at -8 + 4
        // = -4 and prints as "[ebp-4]"; a negative number brings its own sign, a positive one
        // needs the plus. A sum of 0 is printed only when there is no base, since empty brackets
        // are no address.
        int32_t d = int32_t(extraOffset + v->offset + (highHalf ? 4 : 0));
        if (d > 0) {
            if (!base.empty()) text += "+";
            text += std::to_string(d);
        } else if (d < 0) {
            text += std::to_string(d);
        } else if (base.empty()) {
            text += "0";
        }
        return text + "]";
    }
    case vrReg: {
        const VirtualReg *r = highHalf ? v->high : v;
        if (r == nullptr || r->reg < 0) return "";
        const char *name = x86RegName(t, r->reg);
        return name != nullptr ? name : "";
    }
    case vrOfs: {
        std::string text = "offset " + x86SymName(v->sym);
        if (v->offset != 0) text += " + " + std::to_string(v->offset);
        return text;
    }
    default: return "";
    }
}

// Splits a 64-bit operand into two 32-bit texts. A variable at ebp-16 gives the dwords at ebp-16
// and ebp-12. The low half is typed unsigned and the high half signed, because the sign of the
// whole value sits in the upper half.
void x86OperandHalves(const VirtualReg *v, std::string &lo, std::string &hi) {
    lo = x86OperandText(v, btUinteger, 0, zqFalse, zqTrue);
    hi = x86OperandText(v, btInteger, 0, zqTrue, zqTrue);
}

// Asking has a side effect: the register is entered in usedMask even when the answer is no, so the
// mask is a record of registers considered, not just of those taken. With no current node nothing
// is free.
zqbool x86RegIsFree(int32_t classId, int32_t reg) {
    int32_t c = classId != 0 ? 1 : 0;
    // Edi, esi and ebx belong to the caller. The prolog, which saves those in usedMask, is already
    // written when the queue is replayed, so one that is missing from the mask must be refused and
    // must not be added: the epilog would pop a register that was never pushed.
    if (c == 0 && (reg == xrEdi || reg == xrEsi || reg == xrEbx) && !(asmq.usedMask[0] & (1u << reg)))
        return zqFalse;
    asmq.usedMask[c] |= 1u << reg;
    if (asmq.current == nullptr) return zqFalse;
    return (asmq.current->freeMask[c] & (1u << reg)) ? zqTrue : zqFalse;
}

// Searches from the highest number down, so eax is tried first among the integer registers. The
// float search starts at 6 and leaves register 7 out, which in SSE mode is the scratch register of
// the handlers. Returns -1 when none is free.
int32_t x86PickFreeReg(int32_t classId) {
    int32_t top = classId != 0 ? 6 : 5;
    for (int32_t r = top; r >= 0; r--)
        if (x86RegIsFree(classId, r)) return r;
    return -1;
}

zqbool x86IsReg(const VirtualReg *v, int32_t reg) {
    return v != nullptr && v->kind == vrReg && v->reg == reg ? zqTrue : zqFalse;
}

// True if writing reg would disturb the operand: as its value, as the index of its address, or as
// the high register of a 64-bit pair.
zqbool x86OperandUsesReg(const VirtualReg *v, int32_t reg) {
    if (v == nullptr) return zqFalse;
    if (v->kind == vrReg && v->reg == reg) return zqTrue;
    if ((v->kind == vrIdx || v->kind == vrPtr) && v->index != nullptr && v->index->kind == vrReg &&
        v->index->reg == reg)
        return zqTrue;
    if (v->kind == vrReg && v->high != nullptr && v->high->kind == vrReg && v->high->reg == reg)
        return zqTrue;
    return zqFalse;
}

// Finds an integer register that v does not occupy. If none is free, it still returns a register,
// the lowest-numbered one not excluded, which holds a live value. The result alone does not tell
// the two cases apart; -1 comes back only when every candidate is excluded.
int32_t x86PickTempReg(const VirtualReg *v, zqbool needsByteForm) {
    uint32_t excluded = 0;
    if (v != nullptr) {
        if (v->kind == vrReg && v->reg >= 0) excluded |= 1u << v->reg;
        if ((v->kind == vrIdx || v->kind == vrPtr) && v->index != nullptr && v->index->kind == vrReg &&
            v->index->reg >= 0)
            excluded |= 1u << v->index->reg;
        if (v->kind == vrReg && v->high != nullptr && v->high->kind == vrReg && v->high->reg >= 0)
            excluded |= 1u << v->high->reg;
    }
    // Esi and edi have no 8-bit name, so they cannot serve where a byte instruction will use the
    // register.
    if (needsByteForm) excluded |= (1u << xrEsi) | (1u << xrEdi);
    int32_t last = -1;
    for (int32_t r = xrEax; r >= 0; r--) {
        if (excluded & (1u << r)) continue;
        if (x86RegIsFree(0, r)) return r;
        last = r;
    }
    return last;
}

// ---- sections ----

static const char *sectionName(int32_t section) {
    int32_t os = coreOptionGet(optTargetOs);
    bool darwin = os == osDarwin;
    switch (section) {
    case 0:
        if (darwin) return "const";
        return (os == osWin32 || os == osCygwin || os == osDos || os == osXbox) ? "rdata" : "rodata";
    case 1: return "data";
    case 2: return "bss";
    case 3: return "text";
    case 4: return "drectve";
    case 5: return darwin ? "constructor" : "ctors";
    case 6: return darwin ? "destructor" : "dtors";
    case 7: return darwin ? "section __DATA,zqctinf" : "zqctinf";
    default: return "";
    }
}

static const char *x86ApiSectionText(int32_t section, int32_t priority, std::string &out) {
    // Null means the output is already in that section, and the caller writes nothing.
    if (section == x86.sectionMemo && priority == x86.priorityMemo) return nullptr;
    int32_t os = coreOptionGet(optTargetOs);
    bool darwin = os == osDarwin;
    out = "\r\n";
    if (darwin && section == 7) {
        out += ".section __DATA,zqctinf";
    } else {
        if (!darwin) out += ".section ";
        out += ".";
        out += sectionName(section);
    }
    if ((section == 5 || section == 6) && !darwin) {
        if (priority > 0) {
            char digits[16];
            // The linker orders these sections by name, so the number is inverted and padded to
            // five digits: priority 101 gives 65535 - 101 = 65434 and the suffix ".65434".
            // Priority 0 means none was given and leaves the plain section name.
            std::snprintf(digits, sizeof digits, "%05d", 65535 - priority);
            std::string d = digits;
            out += "." + d.substr(d.size() - 5);
        }
        if (os == osLinux) out += ", \"aw\", @progbits";
    }
    x86.sectionMemo = section;
    x86.priorityMemo = priority;
    return out.c_str();
}

void x86ApiSetSection(int32_t section, int32_t priority) {
    std::string text;
    if (x86ApiSectionText(section, priority, text) != nullptr) x86PutRaw(text + "\r\n");
}

// Singles and doubles get integer directives, .long and .quad, because x86DataFloat writes their
// bit patterns. A type without a data form gives a directive the assembler rejects, so the mistake
// shows up there rather than as wrong data.
const char *x86ApiDataDirective(uint32_t dtype) {
    switch (rowType(dtype)) {
    case btBoolean:
    case btByte:
    case btUbyte: return ".byte";
    case btZstring:
    case btWstring:
    case btFixString: return ".ascii";
    case btShort:
    case btUshort: return ".short";
    case btInteger:
    case btUinteger:
    case btEnum: return ".int";
    case btLong:
    case btUlong:
    case btSingle:
    case btPointer: return ".long";
    case btLongint:
    case btUlongint:
    case btDouble: return ".quad";
    default: return ".INVALID";
    }
}

static int32_t x86DtypeAlign(uint32_t dtype) {
    return typeLow(dtype) == btDouble ? 8 : 4;
}

static int32_t x86SymbolAlign(SymbolRecord *sym) {
    // A reference variable holds an address, so its own 4 bytes count and not the type it refers
    // to.
    if (sym->attrs & saRefVar) return 4;
    return x86DtypeAlign(sym->type);
}

// ---- data ----

void x86DataVarBegin(SymbolRecord *sym) {
    x86ApiSetSection(1, 0);
    stabsGlobalVar(sym, zqTrue);
    x86PutBalign(x86SymbolAlign(sym));
    std::string name = x86AsmName(symtabMangledName(sym), zqTrue);
    if (sym->attrs & saPublic) x86PutGlobl(name);
    x86PutLabel(name);
}

// Booleans are stored as 1 or 0, so -1 becomes 1. 64-bit values go out as the hexadecimal form of
// their bits, -1 as sixteen F digits; other types are written in signed decimal.
void x86DataInt(uint32_t dtype, int64_t value) {
    std::string text = std::string(x86ApiDataDirective(dtype)) + " ";
    uint32_t t = typeLow(dtype);
    if (dtype == btBoolean && value != 0) {
        text += "1";
    } else if (t == btLongint || t == btUlongint) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(value));
        text += hex;
    } else {
        text += std::to_string(value);
    }
    x86PutRaw(text + "\r\n");
}

// Writes the bits of the value instead of a decimal number, so nothing depends on how the
// assembler rounds. As a single, 1.0 has the bits 3F800000.
void x86DataFloat(uint32_t dtype, double value) {
    x86PutRaw(std::string(x86ApiDataDirective(dtype)) + " " + floatBitsHex(value, dtype) + "\r\n");
}

void x86DataAddress(const std::string &name, int32_t offset) {
    std::string text = ".int " + name;
    if (offset != 0) text += " + " + std::to_string(offset);
    x86PutRaw(text + "\r\n");
}

void x86DataZString(const char *escaped) {
    x86PutRaw(std::string(".ascii \"") + escaped + "\\0\"\r\n");
}

void x86DataWString(const char *escaped) {
    std::string text = std::string(".ascii \"") + (escaped != nullptr ? escaped : "");
    // The terminator is one whole wide character, so it takes as many zero bytes as the target's
    // character has.
    int32_t size = symtabTypeRow(btWstring)->size;
    for (int32_t i = 0; i < size; i++) text += "\\0";
    x86PutRaw(text + "\"\r\n");
}

void x86DataSkip(int64_t bytes) { x86PutRaw(".skip " + std::to_string(bytes) + ",0\r\n"); }
void x86DataCtInfSection() { x86ApiSetSection(7, 0); }

void x86DataCtInfText(const char *text) {
    asmqWriteLine(std::string(x86ApiDataDirective(btZstring)) + " \"" + text + "\\0\"", zqFalse);
}

void x86DataBlankLine() { asmqWriteLine("", zqFalse); }

// ---- declarations ----

static void x86DeclareStorage(SymbolRecord *sym) {
    x86ApiSetSection(2, 0);
    std::string name = x86AsmName(symtabMangledName(sym), zqTrue);
    const char *directive = ".lcomm";
    if (sym->attrs & saCommon) {
        x86PutGlobl(name);
        directive = ".comm";
    } else if (sym->attrs & saPublic) {
        x86PutGlobl(name);
    }
    x86PutBalign(x86SymbolAlign(sym));
    int64_t size = symtabVarByteSize(sym);
    asmqWriteLine(std::string(directive) + "\t" + name + "," + std::to_string(size > 0 ? size : 0), zqTrue);
    stabsGlobalVar(sym, zqFalse);
}

// Writes a literal with its label and value on one line. Strings are escaped and get their
// terminator here, one zero byte or, for wide text, one full character of them; the text of a
// number is used as it stands, or 0 if there is none.
static void x86DeclareLiteral(SymbolRecord *sym) {
    uint32_t t = typeLow(sym->type);
    std::string value;
    int32_t wsize = symtabTypeRow(btWstring)->size;
    if (t == btZstring) {
        value = std::string("\"") + litToOctalEscapes(sym->var.text != nullptr ? sym->var.text : "") + "\\0\"";
    } else if (t == btWstring) {
        const auto *wide = reinterpret_cast<const HostWChar *>(sym->var.text != nullptr ? sym->var.text : "");
        const char *escaped = wlitToOctalEscapes(wide);
        value = std::string("\"") + (escaped != nullptr ? escaped : "");
        for (int32_t i = 0; i < wsize; i++) value += "\\0";
        value += "\"";
    } else {
        value = sym->var.text != nullptr ? sym->var.text : "0";
    }
    x86ApiSetSection(coreOptionGet(optTargetOs) == osLinux ? 0 : 1, 0);
    x86PutBalign(sym->var.align != 0 ? sym->var.align : x86DtypeAlign(t));
    std::string name = x86AsmName(symtabMangledName(sym), zqTrue);
    asmqWriteLine(name + ":\t" + x86ApiDataDirective(t) + "\t" + value, zqFalse);
}

// Writes the storage of a variable at most once. It is reached through the global symbols, the
// data arrays and the statics of scopes, and ssDeclaredInOutput stops the repeats.
void x86DeclareGlobal(SymbolRecord *sym) {
    if (sym == nullptr || sym->symClass != scVariable) return;
    if (sym->status & ssDeclaredInOutput) return;
    if (sym->attrs & saLiteral) {
        uint32_t t = typeLow(sym->type);
        // A string literal that nothing read is left out of the output. Numeric literals do not
        // get this test and are written in any case.
        if ((t == btZstring || t == btWstring) && !(sym->status & ssAccessed)) return;
        sym->status |= ssDeclaredInOutput;
        x86DeclareLiteral(sym);
        return;
    }
    // Jump table variables, externals and dynamic variables get no storage from this function.
    if (sym->status & ssJumpTableVar) return;
    if (sym->attrs & (saExtern | saDynamic)) return;
    if (sym->var.initTree != nullptr) {
        // An initialized variable that is neither accessed nor public cannot be reached, so it is
        // dropped. The flag stays clear in that case, which lets a later call still write it if it
        // has been accessed by then.
        if ((sym->status & ssAccessed) || (sym->attrs & saPublic)) {
            sym->status |= ssDeclaredInOutput;
            x86ApiSetSection(1, 0);
            irEmitSymbolInitializer(sym);
        }
        return;
    }
    sym->status |= ssDeclaredInOutput;
    x86DeclareStorage(sym);
}

// Writes one address per constructor or destructor into the section of its priority. Procedures
// without ssEmitted are passed over, because no label was written for them in this output, so this
// must run after the procedures.
static void declareCtorList(ProcListNode *head, zqbool isCtor) {
    for (ProcListNode *node = head; node != nullptr; node = node->next) {
        SymbolRecord *proc = node->proc;
        if (proc == nullptr || !(proc->status & ssEmitted)) continue;
        int32_t priority = proc->proc.ext != nullptr ? int32_t(proc->proc.ext->ctorPriority) : 0;
        x86ApiSetSection(isCtor ? 5 : 6, priority);
        x86DataAddress(x86SymName(proc), 0);
    }
}

static void declareExport(SymbolRecord *proc) {
    if (!(proc->attrs & saExport)) return;
    x86ApiSetSection(4, 0);
    std::string name = symtabMangledName(proc);
    // The export option takes the name without the target's leading underscore, so "_foo" is
    // exported as "foo".
    if (core.symbolsUnderscored && !name.empty()) name = name.substr(1);
    // The blank before the option keeps it apart from the one before it, since the linker reads
    // the section as one line of options.
    asmqWriteLine(".ascii \" -export:" + name + "\"", zqTrue);
    asmqWriteLine("", zqFalse);
}

// ---- the backend table ----

static void regClassesInit() {
    static const int32_t intMasks[6] = {7, 6, 6, 7, 7, 7};
    static const int32_t floatMasks[7] = {12, 12, 12, 12, 12, 12, 12};
    asmq.classes[0] = regsNewClass(0, 6, intMasks, zqFalse);
    bool sse = coreOptionGet(optFpu) == 1;
    asmq.classes[1] = regsNewClass(1, 7, floatMasks, sse ? zqFalse : zqTrue);
    // Both modes write the whole row, so an init that follows one in the other mode does not
    // inherit its names. Number 3 prints as xmm3 or st(3).
    for (int32_t i = 0; i < 8; i++) {
        if (sse)
            std::snprintf(x86RegNames[3][i], sizeof x86RegNames[3][i], "xmm%d", i);
        else
            std::snprintf(x86RegNames[3][i], sizeof x86RegNames[3][i], "st(%d)", i);
    }
}

// Brings the module state and the tables to the options of the coming compilation. The register
// classes made here are released by x86ApiEnd, so the two calls belong in pairs.
zqbool x86ApiInit() {
    regClassesInit();
    int32_t wchar = core.activeTarget.wcharType;
    x86DtypeAsmInfo[btWstring] = (wchar > 0 && wchar < typeTableRowCount) ? x86DtypeAsmInfo[wchar] : wstringDefaultRow;
    // Forgets the last section, because a new output file starts with none selected.
    x86.sectionMemo = x86.priorityMemo = -1;
    x86.emitting = x86.body = nullptr;
    x86.aliased.clear();
    irBackendCaps |= capIntFlagBranch | capIntSelfOps | capScaledIndex;
    if (coreOptionGet(optFpu) == 1) irBackendCaps |= capSseFloat;
    if (coreOptionGet(optFpu) > 0) sseInstallHandlers(x86OpHandlerTable);
    stabsPatchWcharType();
    return zqTrue;
}

void x86ApiEnd() {
    x86.sectionMemo = x86.priorityMemo = -1;
    for (RegisterClass *&rc : asmq.classes) {
        if (rc != nullptr) regsFreeClass(rc);
        rc = nullptr;
    }
}

int32_t x86ApiGetOptionValue(int32_t id) {
    if (id == 1) return 16;
    diagErrorAt(21, "_GETOPTIONVALUE", 0, dfTextAfterComma, nullptr);
    return 0;
}

// Returns false when the file cannot be opened; the file number is then 0 and x86PutRaw discards
// its text.
zqbool x86ApiOpenFile() {
    if (fileExists(core.outFileName)) std::remove(core.outFileName);
    core.outFileNumber = hostFileOpen(core.outFileName, hfmOutput);
    if (core.outFileNumber == 0) return zqFalse;
    stabsOpenFile(core.inputFile.name);
    asmqWriteLine(".intel_syntax noprefix", zqTrue);
    return zqTrue;
}

// Finishes the module. The variables come first, then exports and the constructor lists, which
// depend on the procedures already written. The aliases come after all of these, because each
// declaration may still add a name or mark one as defined or public.
void x86ApiCloseFile() {
    symtabForEachGlobal(scVariable, x86DeclareGlobal);
    irForEachDataArray(x86DeclareGlobal);
    if ((core.activeTarget.flags & tfExportDirective) && coreOptionGet(optExport))
        symtabForEachGlobal(scProc, declareExport);
    declareCtorList(symtabProcLists.ctorHead, zqTrue);
    declareCtorList(symtabProcLists.dtorHead, zqFalse);
    stabsCloseFile();
    writeAliases();
    // ELF targets: the stack is not executable.
    if (core.activeTarget.flags & tfObjElf || coreOptionGet(optTargetOs) == osLinux)
        x86PutRaw("\r\n.section .note.GNU-stack,\"\",@progbits\r\n");
    if (core.outFileNumber > 0) hostFileClose(core.outFileNumber);
    core.outFileNumber = 0;
}

zqbool x86ApiIsPreservedReg(int32_t classId, int32_t reg) {
    if (classId != 0) return zqFalse;
    return (reg == xrEdi || reg == xrEsi || reg == xrEbx) ? zqTrue : zqFalse;
}

// Picks a register that keeps its value across calls. Ebx is preferred as the only one of the
// three with a byte form; values of one byte get ebx or nothing. There is no such float register.
int32_t x86ApiFindPreservedReg(int32_t classId, uint32_t dtype) {
    if (classId != 0) return -1;
    RegisterClass *rc = asmq.classes[0];
    if (rc->rcIsFree(rc, xrEbx)) return xrEbx;
    if (symtabTypeRow(tacReduceType(dtype))->size != 1) {
        if (rc->rcIsFree(rc, xrEsi)) return xrEsi;
        if (rc->rcIsFree(rc, xrEdi)) return xrEdi;
    }
    return -1;
}

// The first two parameters map to ecx and edx; the result is -1 for every other index.
int32_t x86ApiParamReg(int32_t, int32_t, int32_t paramIndex) {
    if (paramIndex == 1) return xrEcx;
    if (paramIndex == 2) return xrEdx;
    return -1;
}

// Integer results come back in eax, and 64-bit ones have their upper half in edx. Float results
// use register 0 of their class, with no second register.
void x86ApiResultRegs(uint32_t dtype, int32_t classId, int32_t *first, int32_t *second) {
    if (classId != 0) {
        *first = 0;
        *second = -1;
        return;
    }
    *first = xrEax;
    uint32_t t = typeLow(dtype);
    *second = (t == btLongint || t == btUlongint) ? xrEdx : -1;
}

const char *x86ApiFrameRegName() { return "ebp"; }

// Gives a reference to one of the backend's words in the procedure's extension, which is created
// on demand. For null or a symbol that is not a procedure, the reference goes to a shared dummy
// that is reset on each request, so a write is lost and a read gives 0.
static intptr_t &frameWord(SymbolRecord *proc, int32_t word) {
    static intptr_t dummy;
    if (proc == nullptr || proc->symClass != scProc) {
        dummy = 0;
        return dummy;
    }
    symtabEnsureProcExt(proc);
    return proc->proc.ext->backend[word];
}

// The frame bytes given out so far, kept where the scope blocks see them.
static intptr_t &frameBytes(SymbolRecord *proc) {
    // Called for its side effect: it makes sure the extension exists before the field is taken
    // from it.
    frameWord(proc, xfNextParam);
    static intptr_t dummy;
    if (proc == nullptr || proc->symClass != scProc || proc->proc.ext == nullptr) {
        dummy = 0;
        return dummy;
    }
    return proc->proc.ext->frameBytes;
}

void x86ApiProcOpen(SymbolRecord *proc) {
    // Parameters start at ebp+8, above the saved ebp and the return address of 4 bytes each.
    frameWord(proc, xfNextParam) = 8;
    frameBytes(proc) = 0;
    if (proc != nullptr && proc->proc.ext != nullptr) proc->proc.ext->frameFloor = 0;
    frameWord(proc, xfLargestLocal) = 0;
    frameWord(proc, xfThisSlot) = 0;
    stabsProcFirstLine(proc);
}

void x86ApiProcClose(SymbolRecord *proc) { stabsProcLastLine(proc); }

void x86ApiProcBodyBegin(SymbolRecord *proc, SymbolRecord *) {
    // The queue still holds the nodes of the previous body and has to be emptied before new ones
    // are added.
    asmqClear();
    x86.body = proc;
    frameWord(proc, xfFloatResult) = 0;
}

// Returns the local that holds an x87 result until the epilog loads it. It is made on the first
// request in a body and kept as a pointer in the frame word. It enlarges the frame, so the first
// request must come before the prolog fixes the size.
SymbolRecord *x86FloatResultSlot() {
    SymbolRecord *proc = x86BodyProc();
    intptr_t &word = frameWord(proc, xfFloatResult);
    if (word == 0) {
        SymbolRecord *temp = symtabNewTempVar(btDouble, nullptr);
        if (temp == nullptr) return nullptr;
        x86ApiAllocLocal(proc, temp);
        // Live until the epilog: no later scope may reuse the slot.
        if (proc != nullptr && proc->proc.ext != nullptr) proc->proc.ext->frameFloor = proc->proc.ext->frameBytes;
        word = reinterpret_cast<intptr_t>(temp);
    }
    return reinterpret_cast<SymbolRecord *>(word);
}

static int32_t roundUp4(int64_t n) { return int32_t((n + 3) & ~int64_t(3)); }

// Hands out space below ebp in steps of 4. A variable of 6 bytes takes 8 and sits at -8, and one
// of 4 bytes after it at -12. xfLargestLocal keeps the peak, so the frame stays large enough when
// a scope gives its bytes back and others reuse them.
static void allocLocalBytes(SymbolRecord *proc, SymbolRecord *var, int64_t bytes) {
    intptr_t &largest = frameWord(proc, xfLargestLocal);
    intptr_t &local = frameBytes(proc);
    local += roundUp4(bytes);
    if (local > largest) largest = local;
    var->offset = -int64_t(local);
}

void x86ApiAllocParam(SymbolRecord *proc, SymbolRecord *var) {
    // THIS of a thiscall method comes in ecx: the prolog stores it in a
    // local slot, where the body reads it.
    if (proc != nullptr && proc->symClass == scProc && proc->proc.callConv == ccThiscall &&
        proc->proc.params.head != nullptr &&
        proc->proc.params.head->param.var == var) {
        allocLocalBytes(proc, var, 4);
        frameWord(proc, xfThisSlot) = intptr_t(var->offset);
        return;
    }
    intptr_t &next = frameWord(proc, xfNextParam);
    // The parameter takes the current offset, and the next one moves up by its size rounded to 4.
    // By value, a byte sits at 8 and a double after it at 12, which leaves 20 for the next.
    // Anything not passed by value takes the size of a pointer.
    var->offset = next;
    int64_t size = (var->attrs & saParamByVal) ? var->length : core.ptrByteSize;
    next += roundUp4(size > 0 ? size : 4);
}

void x86ApiAllocLocal(SymbolRecord *proc, SymbolRecord *var) {
    // Dynamic variables get no place in the frame.
    if (var->attrs & saDynamic) return;
    allocLocalBytes(proc, var, symtabVarByteSize(var));
}

// Walks the symbols of a scope and enters nested scopes, so a static variable is declared however
// deep its block lies.
void x86ApiDeclareScopeStatics(SymbolRecord *first) {
    for (SymbolRecord *sym = first; sym != nullptr; sym = sym->next) {
        if (sym->symClass == scScope)
            x86ApiDeclareScopeStatics(sym->scope.members.head);
        else if (sym->symClass == scVariable && (sym->attrs & saStatic))
            x86DeclareGlobal(sym);
    }
}

void x86ApiScopeDebugOpen(SymbolRecord *scope) { stabsScopeOpenLabels(scope); }
void x86ApiScopeDebugClose(SymbolRecord *scope) { stabsScopeCloseLabels(scope); }

// ---- the frame ----

int32_t x86FrameSize(SymbolRecord *proc) {
    int32_t l = roundUp4(frameWord(proc, xfLargestLocal));
    if (!(core.activeTarget.flags & tfAlignStack16)) return l;
    int32_t s = 8;
    for (int32_t r : {xrEdi, xrEsi, xrEbx})
        if (asmq.usedMask[0] & (1u << r)) s += 4;
    return ((l + s + 15) & ~15) - s;
}

// A procedure without locals and stack parameters can do without ebp, unless it is the main one or
// debugging or profiling is on. Prolog and epilog both ask, and the answers must agree, so frame
// size and saved registers may not change between them.
static bool needsFrame(SymbolRecord *proc) {
    return x86FrameSize(proc) != 0 || frameWord(proc, xfNextParam) != 8 ||
           (proc->status & ssMainProc) || coreOptionGet(optDebugInfo) || coreOptionGet(optProfile);
}

static void x86Prolog(SymbolRecord *proc) {
    if (proc->procFlags & pfNaked) return;
    int32_t f = x86FrameSize(proc);
    if (needsFrame(proc)) {
        x86PutPush("ebp");
        x86PutMov("ebp", "esp");
        if (proc->status & ssMainProc) {
            x86PutInsn("and esp, 0xFFFFFFF0");
            // Aligning esp loses track of the return address and saved ebp, which x86FrameSize
            // counted as 8 bytes. Adding 8 makes up for them, so the total is a multiple of 16
            // again once the registers are pushed.
            f += 8;
        }
        if (f > 0) x86PutInsn("sub esp, " + std::to_string(f));
    }
    if (coreOptionGet(optTargetOs) == osDos && coreOptionGet(optProfile)) {
        std::string name = symtabNewProfCounterName();
        // Switches to the data section and back with raw lines; since the code section is selected
        // again, the remembered section is still right.
        x86PutRaw(".section .data\r\n.balign 4\r\n." + name + ":\r\n");
        x86PutInsn(".long 0");
        x86PutRaw(".section .text\r\n");
        x86PutInsn("mov edx, offset ." + name);
        x86PutInsn("call _mcount");
    }
    if (asmq.usedMask[0] & (1u << xrEbx)) x86PutPush("ebx");
    if (asmq.usedMask[0] & (1u << xrEsi)) x86PutPush("esi");
    if (asmq.usedMask[0] & (1u << xrEdi)) x86PutPush("edi");
    intptr_t thisSlot = frameWord(proc, xfThisSlot);
    // The slot is a local, so its offset is negative and brings the minus sign: -4 gives
    // "[ebp-4]". The store comes before the body, which is free to overwrite ecx.
    if (thisSlot != 0) x86PutMov("dword ptr [ebp" + std::to_string(thisSlot) + "]", "ecx");
}

static void x86Epilog(SymbolRecord *proc, int32_t bytesToPop) {
    std::string name = x86SymName(proc);
    if (!(proc->procFlags & pfNaked)) {
        // An x87 result waited in its local: it is the one value left on
        // the stack at the return.
        auto *slot = reinterpret_cast<SymbolRecord *>(frameWord(proc, xfFloatResult));
        // The slot is addressed through ebp, so the load has to come before ebp is restored.
        if (slot != nullptr) x86PutInsn("fld qword ptr [ebp" + std::to_string(slot->offset) + "]");
        // The pops mirror the pushes of the prolog in reverse order and need esp to be where the
        // prolog left it.
        if (asmq.usedMask[0] & (1u << xrEdi)) x86PutPop("edi");
        if (asmq.usedMask[0] & (1u << xrEsi)) x86PutPop("esi");
        if (asmq.usedMask[0] & (1u << xrEbx)) x86PutPop("ebx");
        if (needsFrame(proc)) {
            // Copying ebp back drops the locals and also undoes the alignment of the main
            // procedure, whose size is not known when compiling.
            x86PutMov("esp", "ebp");
            x86PutPop("ebp");
        }
        x86PutInsn(bytesToPop <= 0 ? std::string("ret") : "ret " + std::to_string(bytesToPop));
    }
    if (coreOptionGet(optTargetOs) == osLinux) x86PutRaw(".size " + name + ", .-" + name + "\r\n");
}

// Clears the n bytes below ebp, where n is a multiple of 4. The longer forms overwrite ecx, and
// eax before the 686, so neither may hold a live value here.
void x86ZeroFillLocals(int32_t n, int32_t) {
    if (n <= 0) return;
    // If the prolog did not save edi for the caller, the forms that use it have to save it around
    // the fill.
    bool ownEdi = !(asmq.usedMask[0] & (1u << xrEdi));
    if (coreOptionGet(optCpu) < cpu686) {
        // Up to 24 bytes are cleared with single stores, at most six of them; from 28 on the
        // string instruction takes over.
        if (n < 28) {
            for (int32_t i = n / 4; i >= 1; i--) x86PutInsn("mov dword ptr [ebp-" + std::to_string(4 * i) + "], 0");
            return;
        }
        if (ownEdi) x86PutPush("edi");
        x86PutInsn("lea edi, [ebp-" + std::to_string(n) + "]");
        x86PutInsn("mov ecx," + std::to_string(n / 4));
        x86PutInsn("xor eax, eax");
        x86PutInsn("rep stosd");
        if (ownEdi) x86PutPop("edi");
        return;
    }
    if (n >= 64) {
        if (ownEdi) x86PutPush("edi");
        x86PutInsn("lea edi, [ebp-" + std::to_string(n) + "]");
        // The loop clears 8 bytes at a time from the lowest address up. For n = 68, eight passes
        // cover ebp-68 to ebp-5, and the dword at ebp-4 is left for the store after the loop.
        x86PutInsn("mov ecx," + std::to_string(n / 8));
        x86PutInsn("pxor mm0, mm0");
        std::string label = symtabNewLabelName();
        x86PutLabel(label);
        x86PutInsn("movq [edi], mm0");
        x86PutInsn("add edi, 8");
        x86PutInsn("dec ecx");
        x86PutInsn("jnz " + label);
        // The MMX registers share their storage with the x87 stack; without emms the x87 unit
        // would find its registers occupied and later loads would fail.
        x86PutInsn("emms");
        if (n & 4) x86PutInsn("mov dword ptr [ebp-4], 0");
        if (ownEdi) x86PutPop("edi");
        return;
    }
    if (n >= 8) {
        x86PutInsn("pxor mm0, mm0");
        // Here the 8-byte stores end at ebp, so an odd dword remains at the bottom: n = 12 clears
        // ebp-8 with movq and ebp-12 with the mov below.
        for (int32_t i = n / 8; i >= 1; i--) x86PutInsn("movq [ebp-" + std::to_string(8 * i) + "], mm0");
        x86PutInsn("emms");
        if (n & 4) x86PutInsn("mov dword ptr [ebp-" + std::to_string(n) + "], 0");
        return;
    }
    x86PutInsn("mov dword ptr [ebp-" + std::to_string(n) + "], 0");
}

// Writes a complete procedure. Its body has been queued before, so frame size and used registers
// are known when the prolog is written; the replay then turns the nodes into text. The ssEmitted
// flag set at the end is what admits the procedure to the constructor lists.
void x86ApiProcEmit(SymbolRecord *proc, int32_t bytesToPop, SymbolRecord *initLabel,
                    SymbolRecord *exitLabel) {
    x86.emitting = proc;
    // Each procedure starts with no memory of sections its predecessor's inline assembly switched
    // to.
    x86.asmSections = IrAsmSections{};
    x86ApiSetSection(3, 0);
    stabsProcOpen(proc);
    x86PutBalign(16);
    std::string name = x86AsmName(symtabMangledName(proc), zqTrue);
    if (proc->attrs & saPublic) x86PutGlobl(name);
    x86PutLabel(name);
    if (coreOptionGet(optTargetOs) == osLinux) x86PutRaw(".type " + name + ", @function\r\n");
    x86Prolog(proc);
    stabsEmitLineAt(proc, int32_t(frameWord(proc, xfFirstLine)), proc);
    asmqReplay();
    stabsProcBodyEnd(proc, asmq.codeNodes);
    x86Epilog(proc, bytesToPop);
    stabsEmitLineAt(proc, int32_t(frameWord(proc, xfLastLine)), exitLabel);
    stabsProcClose(proc, initLabel, exitLabel);
    proc->status |= ssEmitted;
    x86.emitting = nullptr;
    x86.body = nullptr;
}
