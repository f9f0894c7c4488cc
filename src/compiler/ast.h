// ast: the syntax-tree subsystem's operations: the node core (pool, release,
// copy, LINK helpers, emit dispatch), procedure trees with the statement
// pre-pass, and the implicit main procedure. The records are in zq.h.
#pragma once

#include "zq.h"

// ---- node core ----

// Start and end of the tree state for one module.
void astStartup();
void astShutdown();

// A node from the pool with kind, dtype and subtype set; sym, vectorWidth, l
// and r cleared; payload and prev/next left to the constructor.
SyntaxNode *astNewNode(int32_t kind, uint32_t dtype, SymbolRecord *subtype);
// Returns one node to the pool (null accepted).
void astReleaseNode(SyntaxNode *node);
// Releases a whole tree (null accepted).
void astDiscardTree(SyntaxNode *tree);

// The deepest a statement's tree may be. Every pass over a tree recurses
// through it, so the depth is what the compiler's stack must hold: a chain
// of operators or a list of initialisers nests one level per link, and a
// statement deeper than this is refused with error 27 (the parser stops a
// chain at this length already).
constexpr int32_t astTreeDepthLimit = 500000;
// Whether the tree nests deeper than limit levels (its children followed
// without recursion, so that any depth can be measured).
bool astTreeDeeperThan(const SyntaxNode *tree, int32_t limit);
// Deep copy (null gives null).
SyntaxNode *astCopyTree(SyntaxNode *tree);

// A tree lent to a construction that may refuse its operands (a try of a
// binary operation on a structure) instead of a copy of it: while it is
// lent, a release or discard that reaches its root leaves it alone and is
// noted. astLendTree returns the loan's number (loans nest); astEndLoan ends
// the newest one: when the construction took the tree (taken true), a
// release or discard noted is done now; otherwise nothing of the tree was
// freed and it is the lender's again (its root record as the construction
// left it, which the lender restores).
int32_t astLendTree(SyntaxNode *tree);
void astEndLoan(int32_t loan, zqbool taken);

// The node carrying the value of a LINK chain, or null.
SyntaxNode *astLinkValueNode(SyntaxNode *node);
// The expression without its value, side effects kept; null when nothing is left.
SyntaxNode *astDropLinkValue(SyntaxNode *node);
// LINK of left and right with the value side; with one side null the other alone.
SyntaxNode *astMakeLink(SyntaxNode *left, SyntaxNode *right, int32_t valueSide);

bool astIsAddressable(const SyntaxNode *node);
// Makes an expression safe to evaluate more than once; the returned statement
// must be placed before the uses.
SyntaxNode *astSpillToTemp(SyntaxNode **expr);
SyntaxNode *astIsolateSideEffects(SyntaxNode **expr);
int32_t astNegateRelOp(int32_t op);

// Hands a node to the emit handler of its kind; null for null. The node
// itself is not released.
VirtualReg *astEmitNodeToIr(SyntaxNode *node);
// The printed name of an operator, "OP:" and the number past the table;
// valid until the next call.
const char *astOpName(int32_t op);

// ---- procedure trees ----

void astProcRegistryStart();
void astProcRegistryEnd();
void astOpenProcedure(SymbolRecord *proc, zqbool isMain);
// Closes astCurProc; false when it had undefined labels or failed scope-break checks.
zqbool astCloseProcedure(zqbool programEnd);
// Pre-pass, then append to astCurProc; the statement kept, or null.
SyntaxNode *astAddStatement(SyntaxNode *stmt);
// Pre-pass, then insert after `after` (null: at the head of the list).
SyntaxNode *astInsertStatementAfter(SyntaxNode *stmt, SyntaxNode *after);
// Inserts at the procedure's initialisation point, without destructor flush.
void astAddAtProcStart(SyntaxNode *stmt);
SyntaxNode *astFirstRealStatement(const SyntaxNode *procNode);
SyntaxNode *astStatementPrepass(SyntaxNode *stmt);
void astEmitProcedure(SyntaxNode *procNode, zqbool emit);
void astEmitDelayedProcedures();
// Storage of a symbol list's variables (procedures and scope blocks).
void astDeclareLocals(SymbolRecord *firstSymbol);

// The steps of the statement pre-pass in the order they run; each takes a
// statement and returns the statement that replaces it.
using AstPrepassStep = SyntaxNode *(*)(SyntaxNode *stmt);
constexpr int32_t astPrepassStepCount = 7;
extern AstPrepassStep astPrepassSteps[astPrepassStepCount];

// ---- implicit main procedure ----

void mainProcOpen();
zqbool mainProcClose();
void mainProcBuildMain();
void mainProcBuildModuleCtor();
void mainProcBuildDllMain();
void mainProcBuildDllCtor();
void mainProcEmitMainCall();
