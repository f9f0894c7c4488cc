// ast-decl: declaration points (DECL) with the initialisation a fresh
// variable needs, the variadic-list operations (MACRO), block copies and
// clears (MEM), and the NEW and DELETE expressions.
#pragma once

#include "zq.h"

SyntaxNode *astMakeDecl(SymbolRecord *sym, zqbool withInit);
SyntaxNode *astDeclVarInit(SymbolRecord *sym);
SyntaxNode *astDeclArrayCtorLoop(SymbolRecord *sym);
// op: VA_START, VA_END, VA_COPY or VA_ARG.
SyntaxNode *astMakeVaMacro(int32_t op, SyntaxNode *l, SyntaxNode *r, uint32_t dtype,
                           SymbolRecord *subtype);
// op: MEMMOVE or MEMCLEAR (src: the byte count as an expression).
SyntaxNode *astMakeMemOp(int32_t op, SyntaxNode *dst, SyntaxNode *src, int64_t bytes);
// op: NEW or NEW_VEC; ptrVar receives the pointer. initScope: the
// pending-destructor scope of the initialiser's temporaries (0 for none);
// they are built and destroyed only when the memory is there.
SyntaxNode *astComposeNew(int32_t op, SymbolRecord *ptrVar, SyntaxNode *countExpr,
                          SyntaxNode *initExpr, uint32_t dtype, SymbolRecord *subtype,
                          zqbool clearFlag, SyntaxNode *placement, int32_t initScope);
// op: DEL or DEL_VEC.
SyntaxNode *astComposeDelete(int32_t op, SyntaxNode *ptrExpr);
