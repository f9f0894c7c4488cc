// ast-helpers: small builders that compose common trees from symbols:
// stores, dereferences, field references at an offset, clears, destructor,
// constructor and method calls (with virtual dispatch), counted loops,
// array-descriptor initialisers and LBOUND/UBOUND. Every result is an
// ordinary tree owned by the caller.
#pragma once

#include "zq.h"

// Stores, references, addresses.
SyntaxNode *astComposeVarStoreInt(SymbolRecord *sym, int32_t value, int32_t assignOptions);
SyntaxNode *astComposeVarStore(SymbolRecord *sym, SyntaxNode *expr, int32_t assignOptions);
SyntaxNode *astComposeVarDeref(SymbolRecord *sym);
SyntaxNode *astComposePtrVarDeref(SymbolRecord *sym);
SyntaxNode *astComposeMultiDeref(int32_t count, SyntaxNode *expr, uint32_t dtype,
                                 SymbolRecord *subtype);
SyntaxNode *astComposeVarAddr(SymbolRecord *sym);
SyntaxNode *astComposeVarFieldRef(SymbolRecord *sym, SymbolRecord *field, int64_t offset);
SyntaxNode *astComposeOffsetDeref(SyntaxNode *expr, int64_t offset, uint32_t dtype,
                                  SymbolRecord *subtype, SymbolRecord *field);
SyntaxNode *astComposeStrDataAddr(SyntaxNode *stringExpr);
SyntaxNode *astComposeParamRef(SymbolRecord *proc, SymbolRecord *resultSym);
SyntaxNode *astComposeVarBump(SymbolRecord *sym, int32_t n);
SyntaxNode *astComposeVarClear(SymbolRecord *sym);
SyntaxNode *astComposeWstrTempCopy(SymbolRecord *tempSym, SyntaxNode *wstrExpr,
                                   int32_t assignOptions);

// Destruction.
SyntaxNode *astComposeVarDtor(SymbolRecord *sym, zqbool checkAccess);
SyntaxNode *astComposeValueDtor(SyntaxNode *expr);
SyntaxNode *astComposeDtorCall(SymbolRecord *udt, SyntaxNode *thisExpr, zqbool noVirtual);

// Calls and constructors.
SyntaxNode *astComposeProcCall(SymbolRecord *proc, SyntaxNode *first, SyntaxNode *second,
                               SyntaxNode *third);
SyntaxNode *astComposeVirtualTarget(SymbolRecord *proc, SyntaxNode *thisExpr);
SyntaxNode *astComposeDefaultCtorCall(SymbolRecord *udt, SyntaxNode *thisExpr);
SyntaxNode *astComposeCtorCallFrom(SymbolRecord *udt, SyntaxNode *expr, int32_t mode,
                                   zqbool *isCtor);
SyntaxNode *astComposeCopyConstruct(SymbolRecord *targetSym, SyntaxNode *expr, int32_t mode,
                                    zqbool *isCtor);
SyntaxNode *astUnwrapCtorCall(SyntaxNode *callctor);
SyntaxNode *astMakeNullUdtPointer(SymbolRecord *udt);

// Loops: statement chains joined onto prev (may be null) by LINKs without value.
SyntaxNode *astComposeLoopInit(SyntaxNode *prev, SymbolRecord *counter, SymbolRecord *label,
                               int32_t n, zqbool labelFlag);
SyntaxNode *astComposeLoopStep(SyntaxNode *prev, SymbolRecord *counter, SymbolRecord *label,
                               SyntaxNode *limitExpr);
SyntaxNode *astComposeCountedLoopHead(SyntaxNode *prev, SymbolRecord *counter,
                                      SymbolRecord *loopLabel, SymbolRecord *exitLabel,
                                      SyntaxNode *countExpr, zqbool labelFlag);
SyntaxNode *astComposeCountedLoopTail(SyntaxNode *prev, SymbolRecord *counter,
                                      SymbolRecord *loopLabel, SymbolRecord *exitLabel,
                                      zqbool labelFlag);

// Arrays.
SyntaxNode *astComposeArrayCtorList(SymbolRecord *arraySym);
SyntaxNode *astComposeArrayDescInit(SymbolRecord *descSym, SymbolRecord *arraySym,
                                    SyntaxNode *arrayExpr);
SyntaxNode *astConstArrayBound(SyntaxNode *arrayExpr, SyntaxNode *dimConst, zqbool isLower);
// keyword: the LBOUND (494) or UBOUND token id.
SyntaxNode *astComposeArrayBound(SyntaxNode *arrayExpr, SyntaxNode *dimExpr, int32_t keyword);
