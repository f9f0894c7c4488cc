// ast-gosub: GOSUB, ON ... GOSUB and RETURN lowered into statements of the
// current procedure: machine calls and returns with a counter of active
// GOSUBs (the x86 assembler backends), or the runtime's GOSUB stack of jump
// buffers saved with setjmp (the C and LLVM backends, or on request).
#pragma once

#include "zq.h"

void gosubSetupContext(SymbolRecord *proc);
void gosubEmitGosub(SymbolRecord *proc, SymbolRecord *target);
// ON ... GOSUB: jumpStmt is the caller's dispatch; returnLabel is placed by
// the caller after these statements.
void gosubEmitGosubVia(SymbolRecord *proc, SyntaxNode *jumpStmt, SymbolRecord *returnLabel);
// After gosubEmitGosubVia of ON ... GOSUB: places the jump's else label,
// where a selector out of range undoes what the GOSUB set up.
void gosubEmitOnGosubElse(SymbolRecord *proc, SymbolRecord *const *targets, int32_t count,
                          SymbolRecord *elseLabel);
zqbool gosubEmitReturn(SymbolRecord *proc, SymbolRecord *label);
void gosubReleaseContext(SymbolRecord *proc);
