// ir-c: the C backend ("gcc"). Each module becomes one GNU C translation
// unit, built in a stack of in-memory sections and written in one piece at
// module end. The backend is split by topic:
//   ir-c.cpp       sections, line writer, module frame and the operation table
//   ir-c-decl.cpp  C type names, structures, procedure headers, variables
//   ir-c-expr.cpp  expression items: constructors, casts, operand trees, rendering
//   ir-c-stmt.cpp  statements, calls, jumps, procedures and scopes
//   ir-c-init.cpp  static initialisers and the compile-time-info array
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ir.h"
#include "zq.h"

// One entry of the section stack.
struct CbeSection {
    std::string text; // the section's lines, each ending in CR LF
    zqbool fresh;     // nothing appended since the section was opened
    int32_t indent;   // TABs in front of each appended line
};

enum CbeExprKind : int32_t {
    cekText = 0, cekConst = 1, cekSymbol = 2, cekCast = 3, cekUnary = 4, cekBinary = 5,
    cekBuiltin = 6,
};

// The operator of a cekBinary node that computes its left operand, then
// gives its right one (C's comma).
constexpr int32_t cbeOpSequence = -2;

// Bits of CbeExprItem::marks.
enum CbeExprMarks : uint32_t {
    // The value is an address inside a volatile local (or an integer made
    // of one): a pointer cast of it keeps the qualifier, so what is read or
    // written through it stays a volatile access.
    cemIntoVolatile = 0x1,
    // The call of the runtime's setjmp, not yet written.
    cemSetjmpCall = 0x2,
    // A SINGLE or DOUBLE value C holds as a long double: a temporary that
    // keeps the x87 width of what it was computed in (cbeFloatTempsKeepWidth),
    // or arithmetic on one. It leaves the expression at its own type.
    cemWide = 0x4,
    // The name of a temporary vr$N: reading it does nothing but read it
    // (any other text item may be a call).
    cemTemp = 0x8,
};

// One node of an expression tree; a node owns its children and its text.
struct CbeExprItem {
    int32_t kind;          // CbeExprKind
    TypeWord dtype;        // type of the C value; typeNone = untyped
    SymbolRecord *subtype;
    uint32_t marks;        // CbeExprMarks
    CbeExprItem *left;     // operand of a cast or unary node, left operand, first argument
    CbeExprItem *right;    // right operand, second argument
    int32_t depth;         // nodes on the longest path down from this one, itself included
    union {
        int64_t intValue;  // cekConst: the integer, or the bits of a double
        char *text;        // cekText: heap text owned by the node
        SymbolRecord *sym; // cekSymbol
        int32_t op;        // cekUnary, cekBinary, cekBuiltin: the OperatorCode
    };
};

// An entry of the vreg-expression map: the tree computing a REG vreg's value.
struct CbeVregExpr {
    int32_t reg;
    CbeExprItem *item;
    CbeVregExpr *later; // the next newer entry of the same register number
};

// The deepest tree a REG vreg waits with: one that would nest deeper is
// computed into its temporary vr$N at once, so the C written nests no
// deeper than this however long the chain of operations it comes from.
constexpr int32_t cbeMaxExprDepth = 64;

// Bits of CbeContext::usedFlags.
enum CbeUsedFlags : int32_t {
    cufF2I = 0x1, cufF2L = 0x2, cufF2UL = 0x4, cufD2I = 0x8, cufD2L = 0x10, cufD2UL = 0x20,
    cufStaticAssert = 0x40,
    cufDivisor = 0x80, // zq_DIV and its kin, the guarded integer divisions
};

// The one module-global state record of the C backend.
struct CbeContext {
    std::vector<CbeSection> sections; // grows as deeper sections are opened
    int32_t current;                  // section receiving lines; -1 outside a module
    int32_t switchDepth;
    int32_t lineNumber;               // written into "#line" directives
    std::string sourceFileName;       // the same, backslashes doubled
    int32_t usedFlags;                // CbeUsedFlags
    PoolList anonBlocks;              // open anonymous blocks of the structure being written
    std::string varIniText;
    int32_t varIniDepth;
    std::string ctInfoText;
    std::string exportText;
    PoolList exprItems;               // CbeExprItem nodes
    PoolList vregExprs;               // CbeVregExpr entries
    // The oldest entry of vregExprs for each register number that has one.
    std::unordered_map<int32_t, CbeVregExpr *> vregIndex;
    // The REG numbers whose temporary vr$N the procedure has declared, each
    // with whether it is declared long double for a SINGLE or DOUBLE (cemWide).
    std::unordered_map<int32_t, bool> declaredTemps;
    int32_t declPass;                 // 0, or 1 and 2 during the global-variable passes
    // Structure tags written: two records of one mangled name (the runtime's
    // array descriptors are made per declaration) are one C type.
    std::unordered_set<std::string> udtTagsWritten;
    // Symbols gcc writes under NAME$sym (cbeAsmName), by their real name.
    std::map<std::string, SymbolRecord *> asmAliases;
    // Procedure-pointer typedefs written inside a procedure body or block,
    // with the section that holds them: C sees such a typedef only up to the
    // end of its block, so closing the section makes it undeclared again.
    std::vector<std::pair<int32_t, SymbolRecord *>> blockTypedefs;
    // Symbols inline assembly names by their assembler names, which gcc
    // cannot see: their definitions are kept even when C never uses them.
    std::unordered_set<const SymbolRecord *> namedFromAsm;
    // The procedure being written calls setjmp (GOSUB): its automatic
    // locals and parameters are declared volatile, so that what a
    // subroutine stores survives the longjmp of its RETURN.
    bool volatileFrame;
    std::unordered_set<const SymbolRecord *> volatileLocals;
    // The sections the asm lines of the procedure have switched to, followed
    // as the assembler would follow them were the lines one text in the
    // procedure's code section: each asm statement enters that state at its
    // start and goes back to gcc's section at its end, so the code and line
    // records gcc writes between two asm statements stay in its own section.
    IrAsmSections asmSections;
    // Where the procedure's header line starts in its section, for the
    // attribute that keeps it in the code section (cbeAsmCodeAttribute).
    size_t procHeaderAt;
};

extern CbeContext cbe;

// Words of a procedure's ProcExtension backend fields holding its first and
// last source line.
constexpr int32_t cbeExtFirstLine = 3;
constexpr int32_t cbeExtLastLine = 4;

// ---- sections and the line writer (ir-c.cpp) ----

void cbeSectionPush();
void cbeSectionAppendLine(const std::string &text);
void cbeIndent();
void cbeUnindent();
zqbool cbeInProcedure();
void cbeSectionPop();
int32_t cbeSectionSwitch(int32_t index);
void cbeSectionRestore(int32_t saved);
void cbeEmitLine(const std::string &text, zqbool noLineDirective);
void cbeSetSourceFile(const char *name);
void cbeEmitStaticAssert(const std::string &expr);

// ---- types and declarations (ir-c-decl.cpp) ----

extern const char *cbeCTypeNames[typeTableRowCount];

std::string cbeTypeName(TypeWord dtype, SymbolRecord *subtype);
std::string cbeUdtKeyword(const SymbolRecord *sym);
std::string cbeUdtTag(SymbolRecord *sym);
std::string cbeUdtTypeName(SymbolRecord *sym);
void cbeEmitTypeDecl(SymbolRecord *sym, zqbool forPointer);
void cbeEmitUdt(SymbolRecord *udt, zqbool forPointer);
std::string cbeArrayDims(const SymbolRecord *sym);
std::string cbeProcLinkName(SymbolRecord *proc, zqbool withUnderscore);
zqbool cbeNeedsAsmName(const SymbolRecord *proc);
// The name under which gcc must write the symbol into its assembler text:
// the link name, or, for a name the assembler reads as a register in Intel
// syntax, the link name with irAsmAliasSuffix (bound at module end).
std::string cbeAsmName(SymbolRecord *sym);
// Whether the symbol's declarations carry an asm label.
bool cbeHasAsmLabel(SymbolRecord *sym);
// The lines of a top-level asm statement binding the aliased names.
void cbeEmitAsmAliases();
// flags: bit 0 prototype (types only), bit 1 pointer declarator.
std::string cbeProcHeader(SymbolRecord *proc, int32_t flags);
void cbeEmitProcProto(SymbolRecord *proc);
void cbeEmitVarDecl(zqbool isExtern, SymbolRecord *sym, const char *initText);
void cbeDeclareStatic(SymbolRecord *sym);
void cbeEmitGlobalVar(SymbolRecord *sym);
void cbeVisitGlobalVar(SymbolRecord *sym);
zqbool cbeStaticNeedsDtor(const SymbolRecord *sym);
void cbeEmitProcStatics(SymbolRecord *firstSym);
void cbeSetVregType(VirtualReg *vreg, uint32_t dtype, SymbolRecord *subtype);
// Whether the procedure is the runtime's setjmp.
bool cbeIsSetjmp(const SymbolRecord *proc);
// Whether a symbol is a volatile local of the procedure being written.
bool cbeIsVolatileLocal(const SymbolRecord *sym);
// The qualifier a declaration of sym in the procedure being written takes
// (" volatile" or nothing); such a symbol becomes a volatile local.
std::string cbeLocalQualifier(const SymbolRecord *sym);

// ---- expression items (ir-c-expr.cpp) ----

CbeExprItem *cbeNewExprItem(int32_t kind, TypeWord dtype, SymbolRecord *subtype);
CbeExprItem *cbeNewTextItem(TypeWord dtype, SymbolRecord *subtype, const std::string &text);
CbeExprItem *cbeNewIntItem(int64_t value, TypeWord dtype);
CbeExprItem *cbeNewFloatItem(double value, TypeWord dtype);
CbeExprItem *cbeNewSymbolItem(SymbolRecord *sym);
CbeExprItem *cbeCastItem(TypeWord dtype, SymbolRecord *subtype, CbeExprItem *item);
CbeExprItem *cbeNewUnaryItem(int32_t op, CbeExprItem *child);
CbeExprItem *cbeNewBinaryItem(int32_t op, CbeExprItem *left, CbeExprItem *right);
CbeExprItem *cbeNewBuiltinItem(int32_t op, TypeWord dtype, SymbolRecord *subtype,
                               CbeExprItem *left, CbeExprItem *right);
CbeExprItem *cbeNewSymOffsetItem(SymbolRecord *sym, int64_t offset);
CbeExprItem *cbeVregToExpr(VirtualReg *vreg, bool noCast);
TypeWord cbeBopResultType(int32_t op, TypeWord ltype, TypeWord rtype);
bool cbeSymbolIsArray(const SymbolRecord *sym);
void cbeFreeExprItem(CbeExprItem *item);
void cbeFreeExprTree(CbeExprItem *item);
std::string cbeRenderExpr(CbeExprItem *item, bool parens);
// The text of a cast's type.
std::string cbeCastTypeText(const CbeExprItem *cast);
// A value leaving the expression (a call argument, a stored or returned
// value): an address inside a volatile local becomes a plain pointer.
CbeExprItem *cbePlainValue(CbeExprItem *item);
std::string cbeIntConstText(TypeWord dtype, int64_t value);
std::string cbeFloatConstText(TypeWord dtype, double value);
void cbeStringLiteral(std::string &target, const char *bytes, int64_t length);
void cbeWstringLiteral(std::string &target, const uint32_t *chars, int64_t length);
void cbeMapVreg(int32_t reg, CbeExprItem *item);
CbeExprItem *cbeTakeVregExpr(int32_t reg);
void cbeFreeVregExprs();
// The sized-integer index of a type (none = -1 for pointers and rows without one).
int32_t cbeSizedIndex(TypeWord dtype);
// The C text for the wide character size of the target, in bytes.
int32_t cbeWcharSize();

// ---- statements, calls and procedures (ir-c-stmt.cpp) ----

// Whether gcc carries SINGLE and DOUBLE arithmetic at the x87 width and
// rounds only on a store (32-bit x86 without -fpu sse): a temporary that
// splits a long expression then keeps that width, so the split changes no
// value.
bool cbeFloatTempsKeepWidth();

void cbeAssignToVreg(VirtualReg *dst, CbeExprItem *tree, bool materialise);
void cbeEmitConvert(VirtualReg *dst, VirtualReg *src);
void cbeEmitLabel(SymbolRecord *label);
void cbeProcBegin(SymbolRecord *proc, SymbolRecord *initLabel);
void cbeProcEnd(SymbolRecord *proc, SymbolRecord *initLabel, SymbolRecord *exitLabel);
void cbeEmitComment(const char *text);
void cbeEmitBop(int32_t op, VirtualReg *first, VirtualReg *second, VirtualReg *result,
                SymbolRecord *label);
void cbeEmitUop(int32_t op, VirtualReg *operand, VirtualReg *result);
void cbeEmitStore(VirtualReg *dst, VirtualReg *src);
void cbeEmitLoadResult(VirtualReg *value, VirtualReg *result);
void cbeEmitAddrOp(int32_t op, VirtualReg *operand, VirtualReg *result);
void cbeEmitCall(SymbolRecord *proc, int32_t bytesToPop, VirtualReg *result, int32_t level);
void cbeEmitCallIndirect(SymbolRecord *procType, VirtualReg *pointer, VirtualReg *result,
                         int32_t bytesToPop, int32_t level);
void cbeEmitJumpIndirect(VirtualReg *target);
void cbeEmitBranch(int32_t op, SymbolRecord *label);
void cbeEmitJumpTable(VirtualReg *index, SymbolRecord *table, const int64_t *values,
                      SymbolRecord *const *labels, int32_t count, SymbolRecord *defaultLabel,
                      int64_t bias, int64_t span);
void cbeEmitMemOp(int32_t op, VirtualReg *dst, VirtualReg *srcOrSize, int64_t bytes);
void cbeEmitVarArgOp(int32_t op, VirtualReg *first, VirtualReg *second, VirtualReg *result);
void cbeScopeBegin(SymbolRecord *scope);
void cbeScopeEnd(SymbolRecord *scope);
void cbeDeclareVar(SymbolRecord *sym);
void cbeDebugLine(int32_t op, SymbolRecord *proc, intptr_t data, intptr_t extra);

// Inline assembly (slot 21).
void cbeEmitInlineAsm(AsmPiece *pieces);
// The procedure's asm lines start in its code section.
void cbeAsmSectionsReset();
// The attributes in front of the header of a procedure whose asm lines
// switched sections (or ""): they name its code section, which the lines
// then enter by name, and keep it whole and out of line (an inlined or
// cloned copy would run where gcc put its caller).
std::string cbeAsmCodeAttribute();

// ---- initialisers and compile-time info (ir-c-init.cpp) ----

void cbeVarIniBegin(SymbolRecord *sym);
void cbeVarIniEnd(SymbolRecord *sym);
void cbeVarIniInt(SymbolRecord *sym, int64_t value);
void cbeVarIniFloat(SymbolRecord *sym, double value);
void cbeVarIniAddr(SymbolRecord *sym, SymbolRecord *target, int64_t offset);
void cbeVarIniStr(int64_t capacity, const char *text, int64_t length);
void cbeVarIniWstr(int64_t capacity, const char *text, int64_t length);
void cbeVarIniPad(int64_t bytes);
void cbeVarIniScopeBegin(SymbolRecord *sym, zqbool isArray);
void cbeVarIniScopeEnd();
void cbeCtInfoBegin();
void cbeCtInfoString(const char *text);
void cbeCtInfoEnd();
