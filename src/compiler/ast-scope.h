// ast-scope: scope blocks (SCOPEBEGIN / SCOPEEND), the destruction of their
// variables at every exit, and the checks of jumps that leave scopes or
// cross declarations (SCOPE_BREAK, checked when the procedure closes).
#pragma once

#include "zq.h"

// Payload words of SCOPEBEGIN (and of PROC, which shares the first three).
enum ScopeNodeWord : int32_t {
    swEnclosing = 0,   // enclosing scope node (the PROC node has none)
    swStmtAtOpen = 1,
    swStmtAtClose = 2,
};

// Payload words of SCOPE_BREAK.
enum ScopeBreakWord : int32_t {
    sbwScopeNode = 0, // astCurScope at the jump
    sbwLevel = 1,     // parser scope level at the jump
    sbwLine = 2,      // source line of the jump
    sbwStmt = 3,      // statement counter at the jump
};

constexpr int32_t astMaxScopeLevel = 128;

// Null at the nesting limit (the caller reports it).
SyntaxNode *astOpenScope();
SyntaxNode *astCloseScope(SyntaxNode *scopeBegin);
// A jump to label that may leave scopes: appended (the statement is
// returned), and checked when the procedure closes.
SyntaxNode *astMakeScopeBreak(SymbolRecord *label);

// Temporary scopes: the temporaries made while an initialiser is built
// belong to it, so each place that uses a copy of it gets its own.
SymbolRecord *astOpenTempScope(SymbolRecord **savedScope, SyntaxNode *node);
void astCloseTempScope(SymbolRecord *scope, SymbolRecord *savedScope);
void astCloneTempScope(SymbolRecord *scope, SyntaxNode *tree);
void astFreeTempScope(SymbolRecord *scope);
