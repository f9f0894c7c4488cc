// ast-expr: the expression constructors of the syntax trees (constants,
// conversions, unary and binary operations, places and their addresses, IIF,
// assignment, run-time checks), the tree utilities with the pending
// destructors, and the expression optimiser. Constructors take ownership of
// the trees they are given and may return another tree than their name says
// (a folded constant, an overload call, a runtime call, a rewritten node).
// The declarations that the node core needs first (astMakeIntConst,
// astMakeVar, astMakeBinOp, astMakeAssign, the option bits of both, the
// pending-destructor core, the optimiser entries) are in ast-areas.h.
#pragma once

#include <cstdint>

#include "ast-areas.h"
#include "ast.h"
#include "host.h"
#include "symb-type.h"
#include "zq.h"

// ---- constants (ast-node-const.cpp) ----

// A CONST of type double converted to dtype.
SyntaxNode *astMakeFloatConst(double value, uint32_t dtype);
// From a stored value (a constant symbol's value, a parameter default).
SyntaxNode *astMakeConstFromValue(const ConstValue *value, uint32_t dtype, SymbolRecord *subtype);
// The value of a constant symbol; string constants give their literal's VAR.
SyntaxNode *astMakeConstFromSymbol(SymbolRecord *sym);
// A VAR of the pooled literal for the text (null text: the empty literal).
// An escape-coded text passes the length of the string it stands for; -1
// takes the text's own length.
SyntaxNode *astMakeZstrLiteral(const char *text, int32_t length = -1);
SyntaxNode *astMakeWstrLiteral(const HostWChar *wtext, int32_t length = -1);
// The default value of a type.
SyntaxNode *astZeroValueFor(uint32_t dtype, SymbolRecord *subtype);

// Queries on a CONST node; none of them frees it.
bool astConstEqualsZero(const SyntaxNode *node);
bool astConstIsNonNegative(const SyntaxNode *node);
bool astConstIsBoolValue(const SyntaxNode *node);
int64_t astConstInt64Value(const SyntaxNode *node);
double astConstDoubleValue(const SyntaxNode *node);
// The node converted to dtype; the node is released.
int64_t astConstValueAs(uint32_t dtype, SyntaxNode *node);
// The payload as a double (float types) or as an integer.
double astConstGetDouble(const SyntaxNode *node);
void astConstSetDouble(SyntaxNode *node, double value);

// The constant as text; the node is consumed. Valid until the next call.
const char *astConstAsText(SyntaxNode *node);
const HostWChar *astConstAsWideText(SyntaxNode *node);

// ---- conversions (ast-node-conv.cpp) ----

enum ConvOptions : int32_t {
    convIntegerSourceOnly = 0x1,
    convExplicit = 0x2,
    convPointerContext = 0x4,
    convNoCheck = 0x8,
    convNoConstWarning = 0x10,
    convNoFuncPtrWarning = 0x20,
    convExactCast = 0x40,
};

// Payload words of a CONV node.
enum ConvNodeWord : int32_t {
    cwConvert = 0,   // -1 value conversion, 0 plain retype
    cwNarrow = 1,    // -1 round double to single at run time
    cwPtrDiffer = 2, // -1 the pointee changes beyond what pointer compatibility accepts
};

// errOut (may be null) gets 0, or the diagnostic number of a refused check.
SyntaxNode *astMakeConversion(uint32_t dtype, SymbolRecord *subtype, SyntaxNode *expr,
                              int32_t options, int32_t *errOut);
// The cast-overload call of expr toward the type when there is one, else expr.
SyntaxNode *astTryConversion(uint32_t dtype, SymbolRecord *subtype, SyntaxNode *expr);
bool astUdtToStringCast(SyntaxNode **pexpr);
bool astCanConvert(uint32_t dtype, SymbolRecord *subtype, SyntaxNode *expr);
int32_t astIntPtrConvDiag(uint32_t dtype, uint32_t srcdt, const SyntaxNode *src, int32_t options);
SyntaxNode *astSkipRetype(SyntaxNode *node);
SyntaxNode *astSkipPlainRetype(SyntaxNode *node);
SyntaxNode *astDropPlainRetype(SyntaxNode *node);
SyntaxNode *astSkipAllConv(SyntaxNode *node);
SyntaxNode *astDropAllConv(SyntaxNode *node);
void astSetConvNarrowing(SyntaxNode *conv, uint32_t consumerType, zqbool keepWhenSingle);

// ---- unary and binary operations (ast-node-uop.cpp, ast-node-bop.cpp) ----

SyntaxNode *astMakeUnaryOp(int32_t op, SyntaxNode *expr);
// selfOp: one of the self-operators 1 to 17.
SyntaxNode *astMakeSelfBinOp(int32_t selfOp, SyntaxNode *left, SyntaxNode *right,
                             SymbolRecord *label, int32_t options);
// For ANDALSO and ORELSE the label argument of astMakeBinOp carries the
// destructor scope id of the right operand's temporaries.
inline SymbolRecord *astScopeAsLabel(int32_t scope) {
    return reinterpret_cast<SymbolRecord *>(static_cast<intptr_t>(scope));
}

// Payload words of BOP and UOP nodes.
enum OpNodeWord : int32_t { owOp = 0, owOptions = 1, owLabel = 2 };

// ---- places, addresses and IIF (ast-node-var.cpp) ----

// Payload words: VAR, IDX, DEREF and OFFSET keep their offset in word 0,
// IDX its scale in word 2, IIF its false-arm label in word 0.
SyntaxNode *astMakeIndex(SyntaxNode *arrayVar, SyntaxNode *index);
SyntaxNode *astMakeOffset(SyntaxNode *access);
int64_t astStaticOffsetOf(const SyntaxNode *node);
SyntaxNode *astMakeIif(SyntaxNode *cond, SyntaxNode *trueExpr, int32_t trueScope,
                       SyntaxNode *falseExpr, int32_t falseScope);

// ---- assignment (ast-node-assign.cpp) ----

bool astCheckAssignable(SyntaxNode *target, SyntaxNode **pvalue);
bool astCheckAssignableToType(uint32_t dtype, SymbolRecord *subtype, SyntaxNode **pvalue);
bool astPtrAssignCheck(uint32_t dtype, SymbolRecord *subtype, const SyntaxNode *value);

// ---- run-time checks (ast-node-check.cpp) ----

SyntaxNode *astMakeBoundCheck(SyntaxNode *index, SyntaxNode *lbound, SyntaxNode *ubound,
                              int32_t line, const char *moduleName);
SyntaxNode *astMakeBoundCheckHere(SyntaxNode *index, SyntaxNode *lbound, SyntaxNode *ubound);
SyntaxNode *astMakeNullPtrCheck(SyntaxNode *ptr, int32_t line, const char *moduleName);
SyntaxNode *astMakeNullPtrCheckHere(SyntaxNode *ptr);

// ---- tree utilities and pending destructors (ast-util.cpp) ----

bool astTempNeedsDtor(const SymbolRecord *temp);
void astPendingDtorsAdd(SymbolRecord *temp);
void astPendingDtorsForget(SymbolRecord *temp);
// Pushes scope (0: a new id) and returns it.
int32_t astPendingDtorsPushScope(int32_t scope);
int32_t astPendingDtorsPopScope();
void astPendingDtorsDetachScope(int32_t scope);

// A statement jumping to label when cond is false (true with jumpIfTrue).
SyntaxNode *astConditionToBranch(SyntaxNode *cond, SymbolRecord *label, zqbool jumpIfTrue,
                                 zqbool keepTemporaries);
bool astIsRelational(const SyntaxNode *node);

bool astTreesEqual(const SyntaxNode *a, const SyntaxNode *b);
bool astTreesEqualStrict(const SyntaxNode *a, const SyntaxNode *b);
bool astTreeHasCall(const SyntaxNode *tree);
bool astTreeMayAlias(const SymbolRecord *sym, const SyntaxNode *tree);
void astResolveFwdTypeInTree(SyntaxNode *tree, SymbolRecord *fwdRef, uint32_t ptrLevels,
                             SymbolRecord *resolved);
bool astHasConstValue(const SyntaxNode *node);
SymbolRecord *astStrLiteralSymOf(const SyntaxNode *node);
int64_t astExprByteSize(const SyntaxNode *expr, zqbool *fromSymbol);
bool astIsCallOrLocalVar(const SyntaxNode *node);
bool astIsLocalNonStatic(const SymbolRecord *sym);
// Reports warning 25 when the constant does not fit (outermost fold only).
bool astConstFitsType(uint32_t dtype, const SyntaxNode *constant);
bool astPtrAssignCompatible(uint32_t dtype, SymbolRecord *subtype, int32_t mode,
                            const SyntaxNode *expr);

// Operator and cast overloads as the constructors ask for them (through the
// symbol table's overload resolution); null with *failed false when nothing
// applies, null with *failed true after a reported resolution error.
SymbolRecord *astFindGlobalBinaryOverload(int32_t op, SyntaxNode *left, SyntaxNode *right,
                                          zqbool *failed);
SymbolRecord *astFindGlobalUnaryOverload(int32_t op, SyntaxNode *operand, zqbool *failed);
SymbolRecord *astFindSelfOpOverload(int32_t op, SyntaxNode *target, SyntaxNode *value,
                                    zqbool *failed);
SymbolRecord *astFindCastOverload(uint32_t dtype, SymbolRecord *subtype, SyntaxNode *expr,
                                  zqbool exactOnly, zqbool *failed);
// A call of an operator, cast or property procedure with up to three
// arguments (null: absent); null when an argument is refused.
SyntaxNode *astCallProcWith(SymbolRecord *proc, SyntaxNode *first, SyntaxNode *second,
                            SyntaxNode *third);

// ---- expression optimiser (ast-optimize.cpp) ----

bool astPushOffsetIntoLvalue(SyntaxNode *lvalue, int64_t delta);

// ---- small helpers the expression constructors share ----

inline const TypeTableRow *exprTypeRow(uint32_t dtype) { return symtabTypeRow(dtype); }
inline int32_t exprTypeClass(uint32_t dtype) { return symtabTypeRow(dtype)->typeClass; }
// The type-table row of a type word: every pointer shares the pointer row.
inline int32_t exprTypeRowIndex(uint32_t dtype) {
    return typePtrDepth(dtype) > 0 ? btPointer : typeBase(dtype);
}
inline bool exprIsPointer(uint32_t dtype) { return typePtrDepth(dtype) > 0; }
// Refused operands: the constructor owns them, so they are discarded.
inline SyntaxNode *exprDiscard(SyntaxNode *x) {
    astDiscardTree(x);
    return nullptr;
}
inline SyntaxNode *exprDiscardBoth(SyntaxNode *l, SyntaxNode *r) {
    astDiscardTree(l);
    astDiscardTree(r);
    return nullptr;
}
// Converts an operand; null (the operand discarded) when it cannot be.
inline SyntaxNode *exprConvertTo(uint32_t dtype, SymbolRecord *subtype, SyntaxNode *x) {
    SyntaxNode *converted = astMakeConversion(dtype, subtype, x, 0, nullptr);
    if (converted == nullptr) astDiscardTree(x);
    return converted;
}
// The integer promotion of unary and binary operands: below integer's rank
// to integer, between integer's and uinteger's ranks to uinteger.
inline SyntaxNode *exprPromoteInteger(SyntaxNode *x) {
    if (exprTypeClass(x->dtype) != typeClassInteger) return x;
    int32_t rank = symtabTypeTable[exprTypeRow(x->dtype)->remap].rank;
    int32_t intRank = symtabTypeTable[btInteger].rank;
    int32_t uintRank = symtabTypeTable[btUinteger].rank;
    uint32_t keepConst = x->dtype & typeConstMask;
    if (rank < intRank) return exprConvertTo(btInteger | keepConst, nullptr, x);
    if (rank > intRank && rank < uintRank) return exprConvertTo(btUinteger | keepConst, nullptr, x);
    return x;
}
// Gives an integer constant folded as a signed or unsigned long integer its
// result type back, without a range check; null (the constant released)
// when the conversion is refused.
inline SyntaxNode *exprRetypeFoldedInteger(SyntaxNode *c, bool isSigned, uint32_t dtype,
                                           SymbolRecord *subtype) {
    c->dtype = isSigned ? btLongint : btUlongint;
    c->subtype = nullptr;
    astState.astFoldDepth++;
    SyntaxNode *result = astMakeConversion(dtype, subtype, c, convNoCheck, nullptr);
    astState.astFoldDepth--;
    if (result == nullptr) astReleaseNode(c);
    return result;
}
