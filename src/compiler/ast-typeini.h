// ast-typeini: initialisers (TYPEINI), flat lists of elements placed at byte
// offsets in the object being initialised: values, zero padding, constructor
// calls, repeated default constructors, and record and array levels. An
// initialiser becomes static data or code on its target.
#pragma once

#include "zq.h"

// Payload words of a TYPEINI node and of its elements.
enum TypeIniWord : int32_t {
    tiwOffset = 0,  // TYPEINI: running offset; elements: their offset (SCOPEINI: is-array)
    tiwCount = 2,   // PAD: bytes; CTORLIST: repeat count
    tiwTempScope = 4, // TYPEINI: the scope of its temporaries, or null
    tiwPrevScope = 5, // TYPEINI: the scope that was current before it
};

// Building.
SyntaxNode *astInitListOpen(uint32_t dtype, SymbolRecord *subtype, zqbool noScope,
                            int64_t startOffset);
SyntaxNode *astInitListAppend(SyntaxNode *ini, int32_t kind, SymbolRecord *sym, uint32_t dtype,
                              SymbolRecord *subtype);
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
void astInitListCopyTail(SyntaxNode *ini, SyntaxNode *src, int32_t n);
void astInitListSetElement(SyntaxNode *ini, int32_t n, SyntaxNode *expr);
SyntaxNode *astInitListCollapseSingle(SyntaxNode *ini);
void astInitListDiscard(SyntaxNode *ini);

// Using.
zqbool astInitListIsStatic(SyntaxNode *ini);
// The list is constructor calls that build each of the bytes of the object.
zqbool astInitListIsWholeCtorCall(const SyntaxNode *ini, int64_t bytes);
bool astInitElemIsStatic(const SyntaxNode *elem);
zqbool astTreeHasLocalVar(const SyntaxNode *tree, uint32_t excludeAttrs);
SyntaxNode *astInitListAssign(SyntaxNode *target, SyntaxNode *ini, zqbool consumed,
                              int32_t assignOptions);
SyntaxNode *astInitListAssignVar(SymbolRecord *sym, SyntaxNode *ini, zqbool consumed,
                                 int32_t assignOptions);
