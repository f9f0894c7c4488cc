// ir: the backend interface: choosing the active IrBackendTable per module,
// the VirtualReg arena and the argument queue that the C, LLVM and 64-bit
// backends share, and two services the backends call back.
#pragma once

#include <string>
#include <vector>

#include "zq.h"

// The tables of the four backends.
extern const IrBackendTable tacOpTable;   // "gas": the default 32-bit x86 backend
extern const IrBackendTable cbeOpTable;   // "gcc": C source
extern const IrBackendTable llbeOpTable;  // "llvm": LLVM IR
extern const IrBackendTable gas64OpTable; // "gas64": 64-bit x86 assembler

// Copies the table chosen by optBackend into irActiveTable, clears
// irBackendCaps and runs slotInit; returns its result.
zqbool irSelectBackend();
// Runs slotEnd and clears irBackendCaps.
void irShutdown();

// ---- the shared VirtualReg arena and argument queue ----

// First capacity of the shared VirtualReg arena.
constexpr int32_t irVregArenaSize = 6144;

extern PoolList irArgQueue; // of QueuedArg, used list kept

void irVregPoolInit();
void irVregPoolEnd();
void irResetVregNumbers();
void irFreeAllVregs();
VirtualReg *irNewVreg(uint32_t dtype, SymbolRecord *subtype, int32_t kind);

VirtualReg *irNewVregReg(uint32_t dtype, SymbolRecord *subtype);
VirtualReg *irNewVregImmInt(uint32_t dtype, SymbolRecord *subtype, int64_t value);
VirtualReg *irNewVregImmFloat(uint32_t dtype, SymbolRecord *subtype, double value);
VirtualReg *irNewVregVar(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym, int64_t offset);
VirtualReg *irNewVregIndexed(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym,
                             int64_t offset, int32_t mult, VirtualReg *index);
VirtualReg *irNewVregPointer(uint32_t dtype, SymbolRecord *subtype, int64_t offset,
                             VirtualReg *base);
VirtualReg *irNewVregOffset(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym,
                            int64_t offset);

// slotPushArg of the queueing backends: appends {param, arg, level}.
void irQueueArg(SymbolRecord *param, VirtualReg *arg, int64_t udtBytes, int32_t level,
                VirtualReg *reg);
// Takes the queued arguments of one call level, newest first, and removes
// them; fn is called with each. Used by slotCall and slotCallIndirect.
void irTakeQueuedArgs(int32_t level, void (*fn)(const QueuedArg *arg, void *context),
                      void *context);

// ---- services for the backends ----

// Calls fn with every DATA descriptor array of the module, newest first.
void irForEachDataArray(void (*fn)(SymbolRecord *array));
// Emits the static initialiser kept on the symbol and clears it.
void irEmitSymbolInitializer(SymbolRecord *sym);
// The number of SIGFPE on the target, which the C and LLVM backends raise
// for an integer division by zero (DJGPP numbers its signals from 288).
int32_t irTargetSigfpe();
// Whether GNU as reads the name, whatever its case, as a register, a size
// keyword or an operator in Intel syntax (x86 and x86-64 alike), so that an
// assembler text must not name a symbol by it bare.
bool irAsmNameIsReserved(const char *name);
// The suffix of the name under which such a symbol is written.
constexpr const char *irAsmAliasSuffix = "$sym";
// Appends the assembler lines that bind a symbol written under real +
// irAsmAliasSuffix to its real name, read alike in both syntaxes (their
// operands are names, never expressions that could name a register): a
// definition of the module that other modules see gives the real name; a
// symbol defined elsewhere lends it; a private definition needs none.
void irAsmAliasLines(const SymbolRecord *sym, const std::string &real,
                     std::vector<std::string> &lines);

// ---- the section state of inline assembly (ir-asm.cpp) ----

// A section as the asm lines of a procedure see it: the directive that
// enters it, or "" for the procedure's code section (".text").
struct IrAsmSection {
    std::string current;  // the section lines go to
    std::string previous; // the one .previous goes back to
};

// The section state of a procedure's asm lines, followed as the assembler
// would follow it were the lines one text in the procedure's code section.
struct IrAsmSections {
    IrAsmSection now;
    std::vector<IrAsmSection> saved; // what each .pushsection kept, innermost last
    bool switched;                    // a line switched sections
};

// The directives around one asm statement, one per line: enter puts the
// assembler into the state the lines before it left, from the backend's
// own section; leave goes back to that section.
struct IrAsmSectionLines {
    std::vector<std::string> enter;
    std::vector<std::string> leave;
};

// Follows the section directives of an asm text; whether it has any (then
// state.switched is set).
bool irAsmFollowSections(IrAsmSections &state, const std::string &text);
// Follows an asm statement written inside a procedure's code; true when it
// switches sections or starts outside the code section, and then lines
// holds what to write around it (ELF assemblers keep the section stack
// this needs).
bool irAsmSectionLines(IrAsmSections &state, const std::string &text, IrAsmSectionLines &lines);
// The lines, each followed by separator.
std::string irAsmJoinLines(const std::vector<std::string> &lines, const char *separator);
