// ir-llvm: the LLVM backend ("llvm"). Each module becomes one textual LLVM
// IR module with typed pointers, built in in-memory sections and written in
// one piece at module end. The backend is split by topic:
//   ir-llvm.cpp       context, sections, line writer, module frame, operation table
//   ir-llvm-decl.cpp  names, type texts, structures, signatures, variables, declarations
//   ir-llvm-expr.cpp  operands, loads, addresses, conversions, stores, binary instructions
//   ir-llvm-stmt.cpp  statement operations: calls, labels, jumps, memory, procedures
//   ir-llvm-init.cpp  static initialisers and the compile-time-info array
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ir.h"
#include "zq.h"

// Sections: 0 the module head, 1 the procedures, 2 after them; while a
// procedure is written its entry-block allocations go to 3 and its body to 4.
enum LlbeSection : int32_t {
    lsHead = 0, lsProcs = 1, lsTail = 2, lsAllocas = 3, lsBody = 4, lsCount = 5,
};

constexpr int32_t llbeMaxIniScopes = 128;

// The rows of the intrinsic declaration table.
enum LlbeIntrinsicRow : int32_t {
    liMemset = 0, liMemmove = 1, liSinF = 2, liNearbyintF = 16, liNearbyintD = 17,
    liVaStart = 18, liVaEnd = 19, liVaCopy = 20, liDbgDeclare = 21, liTrap = 22,
    liCount = 23,
};

// Debug information of the module being written (-g).
struct LlbeDebug {
    bool on;
    int32_t next;      // the next metadata number
    std::string text;  // the metadata lines
    int32_t cu, mainFile;
    int32_t sub;       // the subprogram of the procedure being written, or -1
    int32_t procFile;  // the file that procedure's body was opened in
    int32_t loc;       // the location instructions get now, or -1
    int64_t line;      // the source line marked last
    int32_t stringType;
    std::string globals; // the global variables' expressions, as a list
    std::unordered_map<std::string, int32_t> nodes; // node text -> number
    std::unordered_map<const SymbolRecord *, int32_t> structs;
    std::vector<int32_t> blocks; // the lexical blocks open in the procedure, innermost last
};

// A text an instruction needs before it is known: a marker stands for it
// until module end.
enum LlbeLateKind : int32_t {
    lkCallee = 0,   // a callee whose body, still to come, may give it another type
    lkDataType = 1, // the type of a DATA array that a later DATA statement sizes
};

struct LlbeLateText {
    int32_t kind;        // LlbeLateKind
    SymbolRecord *sym;   // the procedure or the array
    std::string written; // lkCallee: the function type the call was written with
};

// The one module-global state record of the LLVM backend.
struct LlbeContext {
    int32_t indent;           // TABs before every non-empty line
    int32_t lastLineNumber;   // last source line marked with -g
    std::string varIniText;   // the initialised definition being built
    int32_t varIniDepth;
    uint8_t varIniIsArray[llbeMaxIniScopes];
    SymbolRecord *varIniSym[llbeMaxIniScopes]; // the symbol each level was opened with
    int32_t varIniDim[llbeMaxIniScopes];       // array levels: the dimension they list
    int64_t varIniCount[llbeMaxIniScopes];     // items written at each level
    std::string ctorList, dtorList;
    int32_t ctorCount, dtorCount;
    std::string ctInfoText;
    int32_t ctInfoLength;
    int32_t sectionSelector;
    std::string sections[lsCount];
    bool intrinsicUsed[liCount];
    // the procedure being written
    SymbolRecord *proc;
    bool blockClosed;          // the last instruction ended its block
    int32_t freshLabels;       // counter of the backend's own block names
    std::vector<std::string> addressedLabels; // labels whose blockaddress was taken
    std::unordered_set<const SymbolRecord *> procVars; // its stack slots
    // The sections its asm lines switched to: each asm statement starts in
    // the state the ones before it left and ends in llc's section, and a
    // procedure whose lines switch sections is kept in .text, the code
    // section they enter by name.
    IrAsmSections asmSections;
    std::unordered_set<const SymbolRecord *> emittedVars;
    std::unordered_set<std::string> declaredNames;
    bool divisionGuarded;      // a division calls zq_DivByZero, defined at module end
    std::unordered_map<const SymbolRecord *, std::string> udtNames;
    // The local types named (or described for the debugger) while the
    // procedure is written: their symbols are freed when it ends, and a
    // type made later in the same place is another type.
    std::vector<const SymbolRecord *> procLocalTypes;
    std::unordered_set<std::string> typeNamesTaken;
    std::unordered_map<const SymbolRecord *, std::string> asmAliases; // globals named like registers
    // Texts written before they are known, replaced at module end
    std::vector<LlbeLateText> lateTexts;
    std::unordered_map<const SymbolRecord *, size_t> lateDataTypes; // DATA array -> its entry
    LlbeDebug dbg;
};

extern LlbeContext llbe;

// Marker in a body where the destinations of its computed jumps go.
constexpr const char *llbeJumpListMarker = "\x01JUMPS\x01";
// Marker of a late text, followed by the number of its lateTexts entry and
// another \x01.
constexpr const char *llbeLateMarker = "\x01" "LATE";

// ---- line writer (ir-llvm.cpp) ----

void llbeEmitLine(const std::string &text);
void llbeCommentLine(const std::string &text);
void llbeBlankAndComment(const std::string &text);
void llbeLabelLine(const std::string &name);
// An instruction: opens a fresh block first when the last one was closed;
// with debug information it carries the current source location.
void llbeInstr(const std::string &text);
// The first line of an instruction written over several lines, without the
// location its last line carries.
void llbeInstrHead(const std::string &text);
// An instruction that ends its block (br, ret, switch, indirectbr, unreachable).
void llbeTerminator(const std::string &text);
int32_t llbeSelectSection(int32_t section);
void llbeMarkIntrinsic(int32_t row);

// ---- names, types and declarations (ir-llvm-decl.cpp) ----

extern const char *llbeTypeNames[typeTableRowCount];

const char *llbeMangled(SymbolRecord *sym);
void llbeEmitAsmAliases();
std::string llbeSymbolName(const SymbolRecord *sym);
std::string llbeIncomingName(SymbolRecord *sym);
std::string llbeUdtName(SymbolRecord *sym);
std::string llbeTypeName(TypeWord dtype, SymbolRecord *subtype);
std::string llbeByteArrayType(int64_t n);
std::string llbeVarType(SymbolRecord *sym);
// The type of dimensions first.. of an array variable's element list.
std::string llbeArrayTypeFrom(SymbolRecord *sym, int32_t first);
void llbeEmitTypeDecl(SymbolRecord *sym);
// The items of a structure's type in order: a field, or null with the bytes
// of padding in pads.
void llbeUdtLayout(SymbolRecord *sym, std::vector<SymbolRecord *> &fields,
                   std::vector<int64_t> &pads);
std::string llbeCallConv(const SymbolRecord *proc);
// The function type without the calling convention: "T ( A, B )".
std::string llbeFunctionType(SymbolRecord *proc);
std::string llbeProcSignature(SymbolRecord *proc, bool declarationForm, bool typeOnly);
bool llbeProcIsVariadic(const SymbolRecord *proc);
// The passing types of a procedure's arguments in signature order.
void llbeParamTypes(SymbolRecord *proc, std::vector<TypeWord> &types,
                    std::vector<SymbolRecord *> &subtypes);
void llbeStringBytes(std::string &out, int64_t count, const char *data, int64_t len);
void llbeWstringBytes(std::string &out, int64_t count, const uint32_t *data, int64_t len);
// "internal ", "external ", "common " or nothing for a variable with global storage.
std::string llbeGlobalLinkage(const SymbolRecord *sym);
void llbeEmitVariable(SymbolRecord *sym);
void llbeEmitGlobalVar(SymbolRecord *sym);
void llbeEnsureStorage(SymbolRecord *sym);
void llbeEmitProcStatics(SymbolRecord *first);
void llbeDeclareProc(SymbolRecord *sym);
void llbeCollectCtorDtor(SymbolRecord *sym);
// The callee text of a direct call: the procedure's name, or a marker for
// one whose definition, still to come, may give it another type.
std::string llbeCallee(SymbolRecord *proc);
// At module end: every marker becomes its text, a callee the name cast from
// the type the procedure was defined with to the one its call was written
// with, a DATA array's type the one its last DATA statement gave it.
void llbeResolveLateTexts();
void llbeAllocParam(SymbolRecord *proc, SymbolRecord *sym);
void llbeAllocLocal(SymbolRecord *proc, SymbolRecord *sym);

// ---- structures across calls (ir-llvm-abi.cpp) ----

// How one argument of a signature is passed.
enum LlbeArgKind : int32_t {
    laDirect = 0,        // as its own type
    laCoerce = 1,        // a structure as its register words, loaded from its storage
    laByval = 2,         // a structure as a pointer to a copy the call makes
    laSret = 3,          // the hidden result pointer, marked as such
    laHiddenCoerced = 4, // the hidden result pointer of a result in registers: not passed
};

// How the result comes back.
enum LlbeResultKind : int32_t {
    lrDirect = 0, // as the procedure's result type
    lrCoerce = 1, // a structure as its register words, stored through the hidden pointer
    lrSret = 2,   // through the hidden pointer only: the function is void
};

struct LlbeArgAbi {
    int32_t kind;      // LlbeArgKind
    std::string type;  // the type passed
    std::string attrs; // parameter attributes after the type (" byval(%T) align 8")
};

struct LlbeProcAbi {
    int32_t result;         // LlbeResultKind
    std::string resultType; // for lrCoerce and lrSret
    std::vector<LlbeArgAbi> args; // one per entry of llbeParamTypes
};

void llbeProcAbi(SymbolRecord *proc, LlbeProcAbi &abi);
// The entry of abi for a parameter variable (or the hidden result variable)
// of proc, or null.
const LlbeArgAbi *llbeParamAbiOf(SymbolRecord *proc, SymbolRecord *var, LlbeProcAbi &abi);

// ---- debug information (ir-llvm-debug.cpp) ----

bool llbeDebugOn();
void llbeDebugModuleBegin();
void llbeDebugModuleEnd();
void llbeDebugProcBegin(SymbolRecord *proc);
void llbeDebugProcEnd();
// " !dbg !N" for the procedure's define line, or nothing.
std::string llbeDebugProcAttachment();
void llbeDebugLocation(int64_t line, const char *file);
void llbeDebugScopeBegin(SymbolRecord *scope);
void llbeDebugScopeEnd(SymbolRecord *scope);
// ", !dbg !N" for an instruction of the body, or nothing.
std::string llbeDebugSuffix();
void llbeDebugDeclare(SymbolRecord *sym, const std::string &storage, int32_t argNo, bool byRef);
// ", !dbg !N" for the definition of a variable with global storage, or nothing.
std::string llbeDebugGlobal(SymbolRecord *sym);

// ---- operands and value flow (ir-llvm-expr.cpp) ----

bool llbeIsFloat(TypeWord t);
bool llbeIsPointer(TypeWord t);
bool llbeIsSigned(TypeWord t);
int32_t llbeTypeSize(TypeWord t);
std::string llbeVregText(const VirtualReg *v);
std::string llbeVregOperand(const VirtualReg *v);
std::string llbeIntConstText(TypeWord dtype, SymbolRecord *subtype, int64_t value);
std::string llbeFloatConstText(TypeWord dtype, int64_t bits);
std::string llbeVregName(const VirtualReg *v);
void llbeAddressOf(VirtualReg *v);
void llbeLoadVreg(VirtualReg *v);
const char *llbeConvOpName(TypeWord to, TypeWord from);
void llbeConvertInto(VirtualReg *dst, VirtualReg *src);
void llbeSetVregType(VirtualReg *v, uint32_t dtype, SymbolRecord *subtype);
void llbeStoreInto(VirtualReg *dst, VirtualReg *src);
void llbeEmitBinary(int32_t op, VirtualReg *a, VirtualReg *b, VirtualReg *dst,
                    SymbolRecord *label);

// ---- statement operations (ir-llvm-stmt.cpp) ----

void llbeEmitConvert(VirtualReg *dst, VirtualReg *src);
void llbeEmitLabel(SymbolRecord *label);
void llbeProcBegin(SymbolRecord *proc, SymbolRecord *initLabel);
void llbeProcEnd(SymbolRecord *proc, SymbolRecord *initLabel, SymbolRecord *exitLabel);
void llbeEmitInlineAsm(AsmPiece *pieces);
void llbeEmitComment(const char *text);
void llbeEmitBop(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *vr,
                 SymbolRecord *label);
void llbeEmitUop(int32_t op, VirtualReg *src, VirtualReg *vr);
void llbeEmitStore(VirtualReg *dst, VirtualReg *src);
void llbeEmitLoadResult(VirtualReg *v, VirtualReg *vr);
void llbeEmitAddrOp(int32_t op, VirtualReg *v, VirtualReg *vr);
void llbeEmitCall(SymbolRecord *proc, int32_t bytesToPop, VirtualReg *result, int32_t level);
void llbeEmitCallIndirect(SymbolRecord *procType, VirtualReg *ptr, VirtualReg *result,
                          int32_t bytesToPop, int32_t level);
void llbeEmitJumpIndirect(VirtualReg *v);
void llbeEmitBranch(int32_t op, SymbolRecord *label);
void llbeEmitJumpTable(VirtualReg *index, SymbolRecord *table, const int64_t *values,
                       SymbolRecord *const *labels, int32_t count, SymbolRecord *defaultLabel,
                       int64_t bias, int64_t span);
void llbeEmitMemOp(int32_t op, VirtualReg *dst, VirtualReg *src, int64_t bytes);
void llbeEmitVarArgOp(int32_t op, VirtualReg *list, VirtualReg *second, VirtualReg *result);
void llbeDebugLine(int32_t op, SymbolRecord *proc, intptr_t lineNumber, intptr_t fileName);

// ---- initialisers and compile-time info (ir-llvm-init.cpp) ----

void llbeVarIniBegin(SymbolRecord *sym);
void llbeVarIniEnd(SymbolRecord *sym);
void llbeVarIniInt(SymbolRecord *sym, int64_t value);
void llbeVarIniFloat(SymbolRecord *sym, double value);
void llbeVarIniAddr(SymbolRecord *sym, SymbolRecord *target, int64_t offset);
void llbeVarIniStr(int64_t capacity, const char *text, int64_t textLen);
void llbeVarIniWstr(int64_t capacity, const char *wtext, int64_t textLen);
void llbeVarIniPad(int64_t bytes);
void llbeVarIniScopeBegin(SymbolRecord *sym, zqbool isArray);
void llbeVarIniScopeEnd();
void llbeCtInfoBegin();
void llbeCtInfoString(const char *text);
void llbeCtInfoEnd();
