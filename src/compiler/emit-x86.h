// emit-x86: the assembler text of the default backend: line writers,
// register names and operand texts, sections and data directives, global
// declarations, the stack frame and the emission of whole procedures.
#pragma once

#include <string>

#include "zq.h"

// Integer register indexes.
enum X86Reg : int32_t {
    xrEdx = 0, xrEdi = 1, xrEsi = 2, xrEcx = 3, xrEbx = 4, xrEax = 5, xrEbp = 6, xrEsp = 7,
};

// ---- lines ----
void x86PutRaw(const std::string &text);
void x86PutAsmText(const std::string &text);
void asmqWriteLine(const std::string &text, zqbool withTab);
void x86PutInsn(const std::string &text);
void x86PutInsnOp(const char *mnemonic, const std::string &operand);
void x86PutPush(const std::string &x);
void x86PutPop(const std::string &x);
void x86PutMov(const std::string &a, const std::string &b);
void x86PutXchg(const std::string &a, const std::string &b);
void x86PutLabel(const std::string &name);
void x86PutGlobl(const std::string &name);
void x86PutBalign(int32_t n);

// ---- names, registers and operands ----
// The name a symbol is written under in the assembler text (a name that
// the assembler would read as a register, size keyword or operator is
// written under a local alias bound to the real name at the file's end).
std::string x86SymName(SymbolRecord *sym);
std::string x86AsmName(const char *name, zqbool defines);
const char *x86RegName(uint32_t dtype, int32_t reg);
const char *x86Reg32(int32_t reg);
const char *x86SizeKeyword(uint32_t dtype);
int32_t x86TypeSize(uint32_t dtype);
zqbool x86TypeSigned(uint32_t dtype);
std::string x86OperandText(const VirtualReg *v, uint32_t dtype, int64_t extraOffset,
                           zqbool highHalf, zqbool withKeyword);
inline std::string x86Op(const VirtualReg *v) { return x86OperandText(v, typeNone, 0, zqFalse, zqTrue); }
std::string x86AddressText(const VirtualReg *v);
void x86OperandHalves(const VirtualReg *v, std::string &lo, std::string &hi);
zqbool x86RegIsFree(int32_t classId, int32_t reg);
int32_t x86PickFreeReg(int32_t classId);
int32_t x86PickTempReg(const VirtualReg *v, zqbool needsByteForm);
zqbool x86OperandUsesReg(const VirtualReg *v, int32_t reg);
zqbool x86IsReg(const VirtualReg *v, int32_t reg);
extern char x86RegNames[4][8][8];

// ---- sections, data, declarations ----
void x86ApiSetSection(int32_t section, int32_t priority);
const char *x86ApiDataDirective(uint32_t dtype);
void x86DataVarBegin(SymbolRecord *sym);
void x86DataInt(uint32_t dtype, int64_t value);
void x86DataFloat(uint32_t dtype, double value);
void x86DataAddress(const std::string &name, int32_t offset);
void x86DataZString(const char *escaped);
void x86DataWString(const char *escaped);
void x86DataSkip(int64_t bytes);
void x86DataCtInfSection();
void x86DataCtInfText(const char *text);
void x86DataBlankLine();
void x86DeclareGlobal(SymbolRecord *sym);

// ---- the backend table's entries ----
zqbool x86ApiInit();
void x86ApiEnd();
int32_t x86ApiGetOptionValue(int32_t id);
zqbool x86ApiOpenFile();
void x86ApiCloseFile();
zqbool x86ApiIsPreservedReg(int32_t classId, int32_t reg);
int32_t x86ApiFindPreservedReg(int32_t classId, uint32_t dtype);
int32_t x86ApiParamReg(int32_t classId, int32_t kind, int32_t paramIndex);
void x86ApiResultRegs(uint32_t dtype, int32_t classId, int32_t *first, int32_t *second);
const char *x86ApiFrameRegName();
void x86ApiProcOpen(SymbolRecord *proc);
void x86ApiProcClose(SymbolRecord *proc);
void x86ApiProcBodyBegin(SymbolRecord *proc, SymbolRecord *initLabel);
void x86ApiProcEmit(SymbolRecord *proc, int32_t bytesToPop, SymbolRecord *initLabel,
                    SymbolRecord *exitLabel);
void x86ApiAllocParam(SymbolRecord *proc, SymbolRecord *var);
void x86ApiAllocLocal(SymbolRecord *proc, SymbolRecord *var);
void x86ApiDeclareScopeStatics(SymbolRecord *first);
void x86ApiScopeDebugOpen(SymbolRecord *scope);
void x86ApiScopeDebugClose(SymbolRecord *scope);
int32_t x86FrameSize(SymbolRecord *proc);
void x86ZeroFillLocals(int32_t bytes, int32_t baseOffset);
// The procedure being written (null outside x86ApiProcEmit).
SymbolRecord *x86EmittingProc();
// The procedure whose body is being queued.
SymbolRecord *x86BodyProc();

// ---- stabs ----
void stabsOpenFile(const char *fileName);
void stabsCloseFile();
void stabsProcFirstLine(SymbolRecord *proc);
void stabsProcLastLine(SymbolRecord *proc);
void stabsProcOpen(SymbolRecord *proc);
// The line still pending when the body ends gets its record.
void stabsProcBodyEnd(SymbolRecord *proc, intptr_t count);
void stabsProcClose(SymbolRecord *proc, SymbolRecord *initLabel, SymbolRecord *exitLabel);
void stabsEmitLineAt(SymbolRecord *proc, int32_t line, SymbolRecord *label);
void stabsLineBegin(SymbolRecord *proc, int32_t line, intptr_t count, const char *fileKey);
void stabsLineEnd(SymbolRecord *proc, intptr_t count);
void stabsScopeOpenLabels(SymbolRecord *scope);
void stabsScopeCloseLabels(SymbolRecord *scope);
void stabsScopeOpenMark(SymbolRecord *scope);
void stabsScopeCloseMark(SymbolRecord *scope);
void stabsGlobalVar(SymbolRecord *sym, zqbool initialised);
// The type text pieces both debug formats share: an array's ranges
// ("ar1;lo;hi;" per dimension, or one of countHint elements) and a field's
// entry of a structure type ("name:type,bitoffset,bitwidth;").
std::string stabsArrayRanges(const SymbolRecord *sym, int64_t countHint);
std::string stabsFieldEntry(const SymbolRecord *field, const std::string &typeText);
void stabsPatchWcharType();

// Frame words in the procedure's extension.
enum X86FrameWord : int32_t {
    xfNextParam = 1, xfLargestLocal = 3, xfFirstLine = 4, xfLastLine = 5,
    xfThisSlot = 6,
    xfFloatResult = 7, // the local that holds an x87 result until the return
};

// The local (made on first use) in which the procedure being queued keeps
// its x87 result until the epilog loads it.
SymbolRecord *x86FloatResultSlot();
