// ast-stmt: the small statement and value nodes without operator logic of
// their own (LABEL, LIT, ASM, DBG, NOP, NIDXARRAY, LOAD, STACK), FIELD
// accesses, and the lowering of bitfield accesses into shifts and masks.
#pragma once

#include "zq.h"

AsmPiece *astNewAsmPiece(AsmPiece *previous, int32_t kind);
AsmPiece *astAsmPieceText(AsmPiece *previous, const char *text);
AsmPiece *astAsmPieceSymbol(AsmPiece *previous, SymbolRecord *sym);
SyntaxNode *astMakeAsm(AsmPiece *first);
// A DBG marker, only with debug information (else null).
SyntaxNode *astMakeDebugMarker(int32_t op, intptr_t data, intptr_t extra);
SyntaxNode *astMakeWholeArray(SyntaxNode *arrayExpr);
SyntaxNode *astStripWholeArray(SyntaxNode *node);
SyntaxNode *astMakeLoad(SyntaxNode *expr, uint32_t dtype, zqbool isResult);
SyntaxNode *astMakeField(SyntaxNode *access, SymbolRecord *field);
SyntaxNode *astMakeStackOp(int32_t op, SyntaxNode *expr);
// For a tree dropped without lowering: its bitfield FIELDs no longer pend.
void astUncountBitfields(SyntaxNode *tree);
