// parser-decl-var: what the declarator list hands the initialisation and the
// declaration trees of one variable, and the VAR statement.
#pragma once

#include "zq.h"

struct DeclVarInput {
    SymbolRecord *sym;
    bool alreadyDeclared;    // reused with its DECL made already
    zqbool single;           // FOR i AS type: no initialiser, no default construction
    int32_t keyword;         // DIM, REDIM, STATIC, COMMON, ... token id
    zqbool preserve;
    int32_t dimCount;
    zqbool boundsKnown;
    SyntaxNode **bounds;     // dimCount pairs for a dynamic array; consumed
    SyntaxNode *exprTarget;  // REDIM of an expression; consumed
};

// The initialiser and the trees of a declared variable; false when the list
// must end (a missing required initialiser), after the error.
bool declVarFinish(DeclVarInput *in);
// VAR name = value [, ...], also after STATIC.
void declVarStatement(uint32_t attrs);
// '=' or "=>" current: the initialiser of the symbol, or null.
SyntaxNode *declVarInitializer(SymbolRecord *sym, bool alreadyDeclared, bool *noInit);
// The initialiser that follows '=' (target variable, field or parameter).
SyntaxNode *varInitParse(SymbolRecord *target, int32_t options, uint32_t dtype,
                         SymbolRecord *subtype);
