// parser-compound: what the block statements share: labels, jumps, body
// scopes, conditions, and the case tables of SELECT CASE.
#pragma once

#include "parser.h"

// An anonymous label (flags of symtabCreateLabel).
SymbolRecord *blockNewLabel(int32_t flags);
// LABEL and JMP statements appended to the procedure.
void blockPlaceLabel(SymbolRecord *label);
void blockJumpTo(SymbolRecord *label);
// A new scope, or null after error 27 (too many open scopes).
SyntaxNode *blockOpenScope();
// Closes the scope open in the block, if any.
void blockCloseScope(CompoundContext *ctx);
// The condition at the current token; after error 9 the INTEGER 0.
SyntaxNode *blockCondition();
// Appends a jump to label taken when cond is false (true with jumpIfTrue);
// false after error 24 (nothing appended).
bool blockBranchOn(SyntaxNode *cond, SymbolRecord *label, zqbool jumpIfTrue);
// A temporary for a loop or selector value, declared by a DECL of its own
// (so not marked as a temporary, which the C backend declares at its scope's
// start): here when the dialect has scope blocks, else at the procedure start
// (the DECL is returned only in the first case, else null).
SymbolRecord *blockNewTemp(uint32_t dtype, SymbolRecord *subtype, uint32_t status,
                           SyntaxNode **decl);

// The CASE item stack and the case-value table of the module.
void caseItemsStart();
void caseTableStart();
