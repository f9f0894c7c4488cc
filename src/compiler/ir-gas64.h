// ir-gas64: the 64-bit x86 backend ("gas64"). Each module becomes one file
// of Intel-syntax assembler for GNU as, built in memory (header, finished
// procedures, data) and written in one piece at module end. A REG vreg of
// up to 8 bytes lives in a general register from the operation that makes
// it to the one that reads it (a float as its bits), and goes to a frame
// slot of its own only when the registers run out or a call clobbers its
// register; labels and jumps keep the held values where every path into a
// label expects them. Operations take their operands as registers, memory
// operands and immediates where the instruction does; floats are computed
// in xmm0 and xmm1. Calls follow the System V convention on linux and the
// Windows x64 one elsewhere.
// The backend is split by topic:
//   ir-gas64.cpp        state, line writer, module lifecycle, storage, data
//   ir-gas64-regs.cpp   register allocator, spill slots, values at labels
//   ir-gas64-peep.cpp   peephole of the line writer
//   ir-gas64-ops.cpp    operand texts, loads and stores, operations
//   ir-gas64-conv.cpp   conversions
//   ir-gas64-flow.cpp   labels, branches, jump tables, block operations
//   ir-gas64-frame.cpp  procedure frame
//   ir-gas64-calls.cpp  incoming parameters, calls
//   ir-gas64-class.cpp  argument classes of System V and Windows x64
//   ir-gas64-vararg.cpp variadic lists
//   ir-gas64-debug.cpp  debug records
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "ir.h"
#include "zq.h"

enum Gas64Section : int32_t {
    g64Header = 0, g64Data = 2, g64ProcHead = 3, g64ProcBody = 4, g64ProcTail = 5,
};

// One 8-byte frame slot that holds a spilled vreg.
struct Gas64SpillNode {
    int32_t seq;     // 1-based creation number within the procedure
    int32_t vreg;    // the vreg it holds, -2 free for reuse
    int32_t offset;  // from rbp, negative
    int32_t takenAt;  // the label clock when the vreg took it
    int32_t heldPins; // labels to come that had the vreg in a register then
    int32_t loaded;   // reloaded while labels to come expect it here: given
                      // back when the last of them is written
};

// The one module-global state record of the backend.
struct Gas64Context {
    int32_t sectionSel;         // Gas64Section receiving lines
    std::string headerText;     // written first
    std::string procText;       // finished procedures
    std::string dataText;       // written last
    std::string procHeadText;   // the current procedure's prologue
    std::string procBodyText;
    std::string procTailText;
    std::string lastSection;    // the section named by the last gas64SetSection
    int64_t frameSize;          // bytes of the frame below rbp
    std::vector<int64_t> vregSlots;             // rbp offset of each REG vreg, 0 none yet
    std::unordered_map<SymbolRecord *, int> frameSyms; // variables living in the frame
    std::vector<SymbolRecord *> params;         // parameter variables, in allocation order
    SymbolRecord *proc;         // procedure being written
    std::string initText;       // the initialiser being written
    // incoming parameters and variadic lists (ir-gas64-calls, ir-gas64-vararg)
    int32_t paramGprCount;      // general argument registers the named parameters take
    int32_t paramXmmCount;      // XMM argument registers they take
    int64_t paramStackOffset;   // rbp offset of the first argument after them on the stack
    bool isVariadicProc;        // the procedure's last parameter is "..."
    int64_t vaSaveArea;         // rbp offset of the register save area, 0 none
    int32_t targetOs;           // optTargetOs at module begin: linux System V, else Windows x64
    int32_t maxCallSlots;       // largest argument position count of the procedure's calls
    int64_t callCopyDepth;      // deepest frame extent of the calls' temporary areas
    int64_t callSpillLimit;     // frame size at a call's start + 104 during its argument phase, else 0
    int64_t callCopyOffset;
    int32_t usedRegMask;        // bit n: register index n was handed out in the procedure
    int32_t heldReg;            // register a "cmp" line has just read
    int32_t heldVreg;           // the vreg it held then, -2 none
    int32_t heldLines;          // lines left before the hold lapses
    uint8_t argRegsBlocked;     // free argument registers are withheld (a call's arguments)
    ItemArena spillList;        // Gas64SpillNode items of the procedure
    int32_t spillCount;
    SymbolRecord *branchLabel;  // target of the tracked conditional branch
    SymbolRecord *joinLabel;    // label of a branch written while one is tracked
    int32_t pendingResultReg;   // register marked as holding a fresh result, 0 none
    int32_t pendingResultAge;
    int32_t stackLimit;         // frame size from which the stack check warns
    IrAsmSections asmSections;  // the sections the procedure's asm lines switched to
};

extern Gas64Context gas64;

// ---- registers (ir-gas64-regs.cpp) ----
// Register indexes; the name tables, gas64RegState and usedRegMask use them.
enum Gas64Reg : int32_t {
    kregRax = 0, kregRbx, kregRcx, kregRdx, kregRsi, kregRdi, kregRbp, kregRsp,
    kregR8, kregR9, kregR10, kregR11, kregR12, kregR13, kregR14, kregR15, kregRip, kregXxx,
};
// gas64RegState values below 0; 0 and up is the vreg the register holds.
enum Gas64RegStateValue : int32_t { kregFree = -2, kregReserved = -3, kregBlocked = -4 };

// One state per register index; the entries of rip and of the placeholder
// are never handed out (an operation that met a fault may still write
// the placeholder's).
extern int32_t gas64RegState[18];
extern const int32_t gas64AllocOrder[13];
// The calling convention's registers: the argument registers, then r10, r11;
// all of them are stored before a call.
extern int32_t gas64ArgRegs[8];
extern int32_t gas64ArgRegCount;

// The name of register index reg in size bytes (8, 4, 2, 1).
const char *gas64RegName(int32_t reg, int32_t size);
// The index of a register name of any width, -1 for other text.
int32_t gas64RegIndex(const char *name);
void gas64RegsModuleBegin();
void gas64RegsProcBegin();
void gas64RegsProcEnd();
int32_t gas64AllocReg(int32_t vreg, int32_t forced);
// The register holding vreg, reloaded from its spill slot when needed.
int32_t gas64RealRegOf(int32_t vreg);
std::string gas64NewTempReg();
void gas64SpillReg(int32_t reg);
Gas64SpillNode *gas64NewSpillSlot(int32_t reg);
void gas64SpillArgRegs();
void gas64KeepAcrossCall();
void gas64BlockArgRegs(uint8_t unblock);
void gas64EvacuateReg(int32_t reg, int32_t keep);
void gas64ResolveArgRegConflicts(std::string &text1, std::string &text2);
void gas64EmitCallInsn(const std::string &name, VirtualReg *vreg, int32_t reg);
// Before a jump to label is written: the held values are where the label
// expects them (the first jump to a label sets what it expects).
void gas64MarkBranchRegs(SymbolRecord *label);
// Writes the label line, with the moves that make the path falling into it
// agree with the jumps to it.
void gas64ReconcileAtLabel(SymbolRecord *label);
void gas64SetResultReg(VirtualReg *vreg, int32_t reg);
// A number for an operation's own register, no vreg's.
int32_t gas64NewTempNumber();
// The last instruction written (a jump, a return) never falls through to
// the next line; any other code line clears that.
void gas64EndsFlow();
void gas64CodeWritten();
bool gas64FlowEnded();
// Registers an operation uses for its own values: a vreg found in one
// moves to another register (or its slot), and the register is reserved
// until the operation ends.
struct Gas64Scratch {
    int32_t mask = 0;
    void take(int32_t reg);
    // every register a call clobbers: held values go to their slots
    void takeCallClobbered();
    // reserves a register that has just been loaded for the operation
    void hold(int32_t reg);
    // gives the registers back
    void release();
    ~Gas64Scratch();
};
// A REG vreg of at most 8 bytes, held in a general register (a float as
// its bits); structures stay in frame slots.
bool gas64InReg(const VirtualReg *v);
// Every held value goes to its slot: before a jump whose targets are not
// known, inline assembly and GOSUB.
void gas64FlushRegs();
void gas64FreeAllRegs();
// Releases the registers a line reads.
void gas64ScanRegUse(const std::string &text);
// The registers the last scanned line released (bit per register index):
// values the allocator handed out that the line has used up.
extern int32_t gas64ScanReleased;

// ---- line writer and sections (ir-gas64.cpp) ----
// mode 0: register-use scan and peephole; 1: neither, the peephole forgets;
// 2: peephole only; 3: scan, the peephole forgets.
void gas64EmitLine(const std::string &text, int32_t mode = 0);
// The peephole (ir-gas64-peep.cpp): may rewrite the line being written;
// an empty text makes it forget what it remembered.
void gas64CheckOptim(std::string &text, const char *indent);
// A line that ends in "#NO" keeps out of the peephole.
void gas64EmitCodeLine(const std::string &text);
void gas64EmitRaw(const std::string &text); // without indentation
void gas64SetSection(const std::string &name);
void gas64Fault(const std::string &text);

// ---- types ----
int32_t gas64TypeSize(uint32_t dtype, SymbolRecord *subtype);
bool gas64IsFloat(uint32_t dtype);
bool gas64IsSigned(uint32_t dtype);
const char *gas64SizeKeyword(int32_t size);
// The name of a symbol in the text (a name GNU as would read as a register
// or keyword is written aliased).
std::string gas64SymName(SymbolRecord *sym);
// The symbol is defined in this module: ".globl" when public.
void gas64DefineSym(SymbolRecord *sym, bool isPublic);
std::string gas64LabelName(SymbolRecord *label);

// ---- storage ----
void gas64AllocVar(SymbolRecord *proc, SymbolRecord *var);
void gas64AllocParam(SymbolRecord *proc, SymbolRecord *var);
int64_t gas64FrameAlloc(int64_t bytes, int64_t align);
void gas64AllocScopeStatics(SymbolRecord *first);

// ---- operands and operations (ir-gas64-ops.cpp) ----
// An operand as an instruction names it: a register, a memory operand (its
// text without size keyword) or an immediate.
struct Gas64Operand {
    enum Kind { inReg, inMem, isImm } kind = isImm;
    std::string text;
    int32_t reg = -1;
    int64_t imm = 0;
    bool temp = false; // reg: a register the operand took for itself
};
// The operand of a vreg read at a width of 1, 2, 4 or 8 bytes: a register
// value or a memory operand narrower than that is widened into a register.
Gas64Operand gas64Operand(VirtualReg *v, int32_t width);
// Whether a text names the register (any width) as a whole word.
bool gas64TextNamesReg(const std::string &text, int32_t reg);
// The width class of a type: 1, 2, 4 or 8 bytes (pointers and anything
// wider: 8).
int32_t gas64Width(uint32_t dtype, SymbolRecord *subtype);
bool gas64IsUnsigned64(uint32_t dtype);
// Widens the low bits of a register holding a value of the type to 64 bits.
void gas64WidenReg(int32_t reg, uint32_t dtype);
// The float in xmm0 into register reg as an integer of the type.
void gas64FloatToInt(int32_t reg, uint32_t dtype, bool single);
// A branch on the value of the last binary operation: the value (null when
// there is none at hand), and the test of it, which uses it up; false when
// there is none.
const VirtualReg *gas64FlagValue();
bool gas64TestFlagValue();
bool gas64InFrame(SymbolRecord *sym);
// A symbol reached through the global offset table (a dynamic library).
bool gas64NeedsGot(SymbolRecord *sym);
// The memory text of a VAR, IDX or PTR operand ("[rbp-8]", "[rip+x+4]",
// "[r10+r11*4+8]"), after the lines that load r10 and r11 as needed.
std::string gas64MemText(VirtualReg *v, int64_t extra);
// The displacement n as an address part: "", "+n" or "-n".
std::string gas64Disp(int64_t n);
// Loads an integer or pointer operand into a 64-bit register, extended
// by its own type.
void gas64LoadInt(VirtualReg *v, const char *reg);
// Loads a float operand into an XMM register as type 'as' (single or double).
void gas64LoadFloat(VirtualReg *v, const char *xmm, uint32_t as);
// The address of a memory operand into reg.
void gas64LoadAddress(VirtualReg *v, const char *reg);
void gas64StoreInt(VirtualReg *dst, const char *reg);
void gas64StoreFloat(VirtualReg *dst, const char *xmm);
int64_t gas64VregSlot(VirtualReg *v);
const char *gas64Reg(const char *reg64, int32_t size);

void gas64EmitConvert(VirtualReg *dst, VirtualReg *src);
// The conversion written at once.
void gas64ConvertNow(VirtualReg *dst, VirtualReg *src);
// Values left to be computed where they are read (ir-gas64-ops.cpp): a
// widening conversion taken as such, when it can be.
bool gas64DeferWiden(VirtualReg *dst, VirtualReg *src);
bool gas64HasPending(int32_t vreg);
// Computes a pending value at its full width.
void gas64MaterializePending(int32_t vreg);
// Before an operation takes the registers of its operands: the pending
// values an operand stands on (read at the width given) are computed, so
// that computing them never runs while the operation holds registers.
void gas64Settle(VirtualReg *v, int32_t width);
// Before an operation that writes memory, calls or jumps: the pending
// values it does not read itself are computed.
void gas64FlushPending(const VirtualReg *keep1 = nullptr, const VirtualReg *keep2 = nullptr);
void gas64PendingReset();
// Before a call: the pending values that read memory are computed; those
// made of registers alone wait.
void gas64FlushPendingReads();
void gas64EmitLabel(SymbolRecord *label);
void gas64EmitGosubReturn(int32_t bytes);
void gas64EmitAsm(AsmPiece *pieces);
void gas64EmitBop(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result,
                  SymbolRecord *label);
void gas64EmitUop(int32_t op, VirtualReg *operand, VirtualReg *result);
void gas64EmitStore(VirtualReg *dst, VirtualReg *src);
void gas64EmitLoadResult(VirtualReg *value, VirtualReg *result);
void gas64EmitAddr(int32_t op, VirtualReg *operand, VirtualReg *result);
void gas64EmitJumpIndirect(VirtualReg *pointer);
void gas64EmitBranch(int32_t op, SymbolRecord *label);
void gas64EmitStackOp(int32_t op, VirtualReg *value, int32_t extra);
void gas64EmitJumpTable(VirtualReg *index, SymbolRecord *table, const int64_t *values,
                        SymbolRecord *const *labels, int32_t count, SymbolRecord *defaultLabel,
                        int64_t bias, int64_t span);
void gas64EmitMemOp(int32_t op, VirtualReg *dst, VirtualReg *srcOrSize, int64_t bytes);
// Blocks cleared and copied inline in 8-byte pieces (a counted loop from 64
// bytes on) and a 4-, 2- and 1-byte tail. An address text that names a
// register is used and advanced as it is; any other is loaded into a new
// register, by lea for mode 1, by mov otherwise.
void gas64EmitMemClear(uint32_t size, const std::string &dest, int32_t destMode);
void gas64EmitMemCopy(uint32_t size, const std::string &src, const std::string &dst, int32_t srcMode,
                      int32_t dstMode);
// Calls a C library routine of one or two double arguments in xmm0, xmm1.
void gas64CallHelper(const char *name);

// ---- argument classes (ir-gas64-class.cpp) ----
enum Gas64ParamClass : int32_t {
    pcGpr = 0, pcXmm = 1, pcGprPair = 2, pcGprXmm = 3, pcXmmGpr = 4, pcXmmPair = 5,
    pcMemory = 10, pcSmallUdtStack = 11, pcRefInReg = 12, pcRefOnStack = 13,
};
// True when the module follows System V (linux), false for Windows x64.
bool gas64IsSysV();
// Where an argument of the type goes; position, general and XMM counters
// of the caller are advanced in place.
Gas64ParamClass gas64ClassifyParam(uint32_t dtype, SymbolRecord *udt, int32_t &pos, int32_t &gpr,
                                   int32_t &xmm);

// ---- frame (ir-gas64-frame.cpp) ----
void gas64ProcBegin(SymbolRecord *proc, SymbolRecord *initLabel);
void gas64ProcEnd(SymbolRecord *proc, SymbolRecord *initLabel, SymbolRecord *exitLabel);
// Writes ".seh_" directives: only with unwind information on win32.
void gas64EmitSehLine(const std::string &text);

// ---- calls (ir-gas64-calls.cpp) ----
// The stores of the register parameters into their frame homes, written
// after the prologue.
void gas64HomeParams(SymbolRecord *proc);
// The System V classes of the eight-byte words of a structure of at most
// 16 bytes (0 integer, 1 SSE); gives the number of words.
int32_t gas64UdtWordClasses(SymbolRecord *udt, int32_t cls[2]);
// The registers of a structure result's words ("rax", "rdx", "xmm0", "xmm1").
void gas64ResultRegs(SymbolRecord *udt, const char *regs[2]);
void gas64EmitCall(SymbolRecord *proc, int32_t bytesToPop, VirtualReg *result, int32_t level);
void gas64EmitCallIndirect(SymbolRecord *procType, VirtualReg *pointer, VirtualReg *result,
                           int32_t bytesToPop, int32_t level);
// Counts the argument registers and stack bytes of the named parameters.
void gas64CountNamedParams(SymbolRecord *proc);

// ---- debug records (ir-gas64-debug.cpp), written only under -g ----
bool gas64DbgOn();
void gas64DbgStart(const char *fileName);
void gas64DbgSourceFile(const std::string &name);
void gas64DbgProcBegin(SymbolRecord *proc);
// Writes the label and record of a pending source line before a body line.
void gas64DbgLineRecord();
// Drops the pending line (inline assembly carries none).
void gas64DbgNoLine();
void gas64DbgProcEpilogue();
void gas64DbgProcEnd();
// kind 1 initialised, 2 zero-initialised
void gas64DbgGlobalVar(SymbolRecord *sym, int32_t kind);
void gas64DbgLocalVar(SymbolRecord *sym, bool isStatic);
void gas64DbgParam(SymbolRecord *sym);
void gas64EmitDebug(int32_t op, SymbolRecord *proc, intptr_t line, intptr_t fileName);
void gas64DbgModuleEnd();

// ---- variadic lists (ir-gas64-vararg.cpp) ----
void gas64EmitVarArgOp(int32_t op, VirtualReg *first, VirtualReg *second, VirtualReg *result);
