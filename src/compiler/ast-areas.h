// ast-areas: the operations of the tree areas that the node core, the
// procedure trees and the implicit main procedure call: node constructors,
// calls, pending destructors, scopes, GOSUB, DATA, the code a procedure gets
// implicitly, initialisers, the optimiser and the vectoriser. The bodies in
// ast-areas.cpp are their plain forms (nodes built without checks, passes
// that change nothing) until each area is built in its own module.
#pragma once

#include "zq.h"

// ---- calls ----

// A call temporary: a temporary the call needs, with its initialising
// expression (CALL payload word 4 heads the list).
struct CallTemp {
    SymbolRecord *sym;
    SyntaxNode *expr;
    CallTemp *next;
};

void astCallTempsRelease(SyntaxNode *call);
void astCallTempsCopy(const SyntaxNode *source, SyntaxNode *copy);
// The call's temporaries (the hidden result and the copy-back records) and
// their targets name newSym where they named oldSym.
void astCallTempsSwap(SyntaxNode *call, SymbolRecord *oldSym, SymbolRecord *newSym);
// A CALL of proc (typed as its result), or of the pointer expression.
SyntaxNode *astMakeCall(SymbolRecord *proc, SyntaxNode *ptrExpr);
// Binds the next parameter of the call; the ARG, or null when refused.
SyntaxNode *astAddCallArg(SyntaxNode *call, SyntaxNode *expr, uint32_t typeHint, int32_t mode);
// A well-formed call of proc with every parameter's zero value.
SyntaxNode *astCallWithDefaultArgs(SymbolRecord *proc);
// A call of a procedure returning by reference becomes the referenced object.
SyntaxNode *astDerefByrefResult(SyntaxNode *expr);
// CALLCTOR: the value of a constructor call is the object it constructed.
SyntaxNode *astMakeCallCtor(SyntaxNode *ctorCall, SyntaxNode *tempVar);
// A call used as a statement: its result is deleted or dropped.
SyntaxNode *astCallAsStatement(SyntaxNode *call);
// The address of a virtual method taken from the object's virtual table.
SyntaxNode *astComposeVirtualTarget(SymbolRecord *method, SyntaxNode *object);
// Whether the expression is the dereferenced result of a by-reference call.
bool astIsDerefOfRefCall(const SyntaxNode *expr);
// The node's left child; the node itself goes back to the pool.
SyntaxNode *astUnwrapFirst(SyntaxNode *node);

// ---- values ----

SyntaxNode *astMakeIntConst(int64_t value, uint32_t dtype, SymbolRecord *subtype);
SyntaxNode *astMakeVar(SymbolRecord *sym, int64_t offset, uint32_t dtype, SymbolRecord *subtype);
SyntaxNode *astMakeDeref(SyntaxNode *pointer, uint32_t dtype, SymbolRecord *subtype,
                         int64_t offset);
SyntaxNode *astMakeAddrOf(SyntaxNode *expr);
// The address of a string operand: a null-pointer check of the pointer it
// is reached through stays.
SyntaxNode *astMakeStringAddrOf(SyntaxNode *expr);
// FIELD of a field over the access expression of its record.
SyntaxNode *astMakeField(SyntaxNode *access, SymbolRecord *field);
// NIDXARRAY: an array passed or named whole; astStripWholeArray gives back
// the array expression of one (any other node unchanged).
SyntaxNode *astMakeWholeArray(SyntaxNode *arrayExpr);
SyntaxNode *astStripWholeArray(SyntaxNode *node);

enum AssignOptions : int32_t {
    assignNoCheck = 0x10,
    assignNoOverload = 0x20,
    assignInit = 0x40,
};
SyntaxNode *astMakeAssign(SyntaxNode *target, SyntaxNode *value, int32_t options);

enum BinOpOptions : int32_t {
    bopResultReg = 0x1,
    bopScalePointerLeft = 0x2,
    bopScalePointerRight = 0x4,
    bopNoUdtRetry = 0x8,
};
// With a relational operator and a label: a compare-and-jump to the label.
SyntaxNode *astMakeBinOp(int32_t op, SyntaxNode *left, SyntaxNode *right, SymbolRecord *label,
                         int32_t options);

// ---- statements ----

SyntaxNode *astMakeLabel(SymbolRecord *label, zqbool placeNow);
SyntaxNode *astMakeNop();
// Branches and jump tables: a BRANCH of op (JMP, the conditional jumps,
// JUMPPTR with expr), and the dispatch of SELECT CASE AS CONST: values are
// count ascending offsets from bias (0..span), each with its label.
SyntaxNode *astMakeBranch(int32_t op, SymbolRecord *label, SyntaxNode *expr);
SyntaxNode *astComposeJumpTable(SymbolRecord *selector, const int64_t *values,
                                SymbolRecord *const *labels, int32_t count,
                                SymbolRecord *elseLabel, int64_t bias, int64_t span);
// Declarations: a DECL of the variable, with its default initialisation.
SyntaxNode *astMakeDecl(SymbolRecord *sym, zqbool withInit);
// The result of a call held in a temporary: the temporary's VAR, linked
// after the call that fills it.
SyntaxNode *astCallResultToTemp(SyntaxNode *call);
// tempSym (a wstring pointer) = a fresh heap copy of the wstring value.
SyntaxNode *astComposeWstrTempCopy(SymbolRecord *tempSym, SyntaxNode *wstrExpr,
                                   int32_t assignOptions);
// A LIT statement holding a copy of the text.
SyntaxNode *astMakeComment(const char *text);
// A DBG statement of op (line begin 113 with the line and the file's key,
// line end 114), made only with debug information on; else null.
SyntaxNode *astMakeDebugMarker(int32_t op, intptr_t data, intptr_t extra);
// A MEMCLEAR of the variable over its size.
SyntaxNode *astComposeVarClear(SymbolRecord *sym);
SyntaxNode *astLowerBitfields(SyntaxNode *stmt);
void astAsmPiecesFree(AsmPiece *first);
AsmPiece *astAsmPiecesCopy(const AsmPiece *first);

// ---- tree utilities and pending destructors ----

void astPendingDtorsStart();
void astPendingDtorsEnd();
void astPendingDtorsRef(SymbolRecord *temp);
void astPendingDtorsUnref(SymbolRecord *temp);
// The destructions of the temporaries pending in the scope (0: outside any).
SyntaxNode *astPendingDtorsFlush(int32_t scope);
void astSetTypeDeep(SyntaxNode *node, uint32_t dtype, SymbolRecord *subtype);
SyntaxNode *astFoldLiteralConcat(SyntaxNode *node);
void astSwapSymbolInTree(SyntaxNode *tree, SymbolRecord *oldSym, SymbolRecord *newSym);
// A new label without a name, defined here (IIF and LOOP copies, procedure labels).
SymbolRecord *astNewAnonymousLabel();
// A new temporary variable of the type.
SymbolRecord *astNewTempVar(uint32_t dtype, SymbolRecord *subtype);

// ---- scopes, GOSUB, DATA ----

// Scopes: a SCOPEBEGIN statement appended (null at the nesting limit), its
// SCOPEEND, and a jump to the label that leaves the scopes in between.
SyntaxNode *astOpenScope();
SyntaxNode *astCloseScope(SyntaxNode *scopeBegin);
SyntaxNode *astMakeScopeBreak(SymbolRecord *label);

// Destructors of the variables of a symbol list, appended to the procedure.
void astAddScopeVarDtors(SymbolRecord *firstSymbol);
// The checks of the jumps that leave scope blocks; false when one failed.
zqbool astScopeBreakChecks(SyntaxNode *procNode);
void astGosubRelease(SymbolRecord *proc);
void astDataStart();
// DATA statements: a new one, its descriptor array made at once, and the
// descriptor array of the DATA that follows a label (null when none).
SyntaxNode *astMakeDataStmt();
void astDataFlushStmt(SyntaxNode *stmt);
SymbolRecord *astDataDescArrayFor(SymbolRecord *label, int32_t flags);
// The DATA array emitted before this one, or null.
SymbolRecord *astDataArrayPrevious(SymbolRecord *array);
// Every DATA array of the module, the newest filled first, then those of
// RESTORE labels no DATA statement follows.
void astDataForEachArray(void (*fn)(SymbolRecord *array));

// ---- code a procedure gets implicitly ----

void astModuleInitListStart();
void astModuleInitListEnd();
void astDeclareParams(SymbolRecord *proc);
SyntaxNode *astComposeVptrInit(SymbolRecord *proc);
void astAddImplicitCtorCode(SymbolRecord *proc);
void astAddImplicitDtorCode(SymbolRecord *proc);
void astAddDeletingDtorCode(SymbolRecord *proc);
void astAddProfileHook(SymbolRecord *proc);
void astAddErrorLocationCode(SymbolRecord *proc);
void astAddResultCtorCall(SymbolRecord *proc);
void astAddResultLoad(SymbolRecord *proc);
void astEmitStaticDtorProcs(SymbolRecord *proc);
void astEmitGlobalCtorDtor();
// The variable holding a function's result, or null.
SymbolRecord *astProcResultVar(SymbolRecord *proc);

// ---- initialisers, optimiser, vectoriser ----

SyntaxNode *astInitListExpandInStatement(SyntaxNode *stmt);
void astInitListCopy(const SyntaxNode *source, SyntaxNode *copy);
void astInitListEmitStatic(SyntaxNode *tree, SymbolRecord *sym);
SyntaxNode *astRunOptimizerPasses(SyntaxNode *stmt);
// The passes on a condition about to become a branch of a statement that the
// pre-pass optimises whole later: IIFs nested in it are left to that run.
SyntaxNode *astOptimizeCondition(SyntaxNode *cond);
SyntaxNode *astRewriteAssignments(SyntaxNode *stmt);
void astVectorizeProc(SyntaxNode *procNode);

// ---- declarations and type initialisers ----

// Building an initialiser list (TYPEINI) element by element.
SyntaxNode *astInitListOpen(uint32_t dtype, SymbolRecord *subtype, zqbool noScope,
                            int64_t startOffset);
SyntaxNode *astInitListAddValue(SyntaxNode *ini, SyntaxNode *expr, SymbolRecord *sym,
                                uint32_t dtype, SymbolRecord *subtype);
SyntaxNode *astInitListAddPad(SyntaxNode *ini, int64_t bytes);
SyntaxNode *astInitListAddCtorCall(SyntaxNode *ini, SymbolRecord *sym, SyntaxNode *ctorCall,
                                   uint32_t dtype, SymbolRecord *subtype);
SyntaxNode *astInitListAddCtorRepeat(SyntaxNode *ini, SymbolRecord *sym, int64_t count,
                                     uint32_t dtype, SymbolRecord *subtype);
SyntaxNode *astInitListAddScopeOpen(SyntaxNode *ini, SymbolRecord *sym, zqbool isArray);
SyntaxNode *astInitListAddScopeClose(SyntaxNode *ini, SymbolRecord *sym);
void astInitListClose(SyntaxNode *ini, zqbool noCount);
void astInitListDropLast(SyntaxNode *ini);
zqbool astInitListIsStatic(SyntaxNode *ini);
// The code assigning the initialiser to the variable (ini consumed).
SyntaxNode *astInitListAssignVar(SymbolRecord *sym, SyntaxNode *ini, zqbool consumed,
                                 int32_t assignOptions);
// Whether a VAR of the tree names a local having none of the attribute bits.
zqbool astTreeHasLocalVar(const SyntaxNode *tree, uint32_t excludeAttrs);
// Default construction of every element of the variable.
SyntaxNode *astComposeArrayCtorList(SymbolRecord *sym);
// The destruction of a variable (null when it needs none).
SyntaxNode *astComposeVarDtor(SymbolRecord *sym, zqbool checkAccess);
// Registers a module-level variable with the module constructor and destructor.
void astNoteGlobalInit(SymbolRecord *var, SyntaxNode *ini, zqbool hasDtor);
// The destructor procedure made for a procedure-static variable.
SymbolRecord *astNoteStaticDtor(SymbolRecord *var);
// Copy construction of expr into the target's type; isCtor tells whether the
// result is a constructor call.
SyntaxNode *astComposeCopyConstruct(SymbolRecord *target, SyntaxNode *expr, int32_t mode,
                                    zqbool *isCtor);

// ---- emit handlers, one per node kind (ast-emit.cpp holds the table) ----
// Each emits and releases its children, calls backend operations only while
// the emit flag is on, and returns the value's VirtualReg (null for statements).

VirtualReg *astEmitNop(SyntaxNode *node);
VirtualReg *astEmitLoad(SyntaxNode *node);
VirtualReg *astEmitAssign(SyntaxNode *node);
VirtualReg *astEmitBinOp(SyntaxNode *node);
VirtualReg *astEmitUnaryOp(SyntaxNode *node);
VirtualReg *astEmitConv(SyntaxNode *node);
VirtualReg *astEmitAddrOf(SyntaxNode *node);
VirtualReg *astEmitBranch(SyntaxNode *node);
VirtualReg *astEmitJumpTable(SyntaxNode *node);
VirtualReg *astEmitCall(SyntaxNode *node);
VirtualReg *astEmitCallCtor(SyntaxNode *node);
VirtualReg *astEmitStackOp(SyntaxNode *node);
VirtualReg *astEmitMemOp(SyntaxNode *node);
VirtualReg *astEmitLoop(SyntaxNode *node);
VirtualReg *astEmitLink(SyntaxNode *node);
VirtualReg *astEmitConst(SyntaxNode *node);
VirtualReg *astEmitVar(SyntaxNode *node);
VirtualReg *astEmitIndex(SyntaxNode *node);
VirtualReg *astEmitField(SyntaxNode *node);
VirtualReg *astEmitDeref(SyntaxNode *node);
VirtualReg *astEmitLabel(SyntaxNode *node);
VirtualReg *astEmitOffset(SyntaxNode *node);
VirtualReg *astEmitDecl(SyntaxNode *node);
VirtualReg *astEmitWholeArray(SyntaxNode *node);
VirtualReg *astEmitIif(SyntaxNode *node);
VirtualReg *astEmitComment(SyntaxNode *node);
VirtualReg *astEmitAsm(SyntaxNode *node);
VirtualReg *astEmitDebugMarker(SyntaxNode *node);
VirtualReg *astEmitBoundCheck(SyntaxNode *node);
VirtualReg *astEmitNullPtrCheck(SyntaxNode *node);
VirtualReg *astEmitScopeBegin(SyntaxNode *node);
VirtualReg *astEmitScopeEnd(SyntaxNode *node);
VirtualReg *astEmitVaMacro(SyntaxNode *node);

using AstEmitHandler = VirtualReg *(*)(SyntaxNode *node);
extern const AstEmitHandler astNodeEmitTable[astNodeKindCount];
